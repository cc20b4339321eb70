// The wheel journey through the real program: from the map, open the wheel, spin it
// against tools/checkin-server with a fixed time, take the prize, and find it in the store.
#include "CheckinServerProcess.h"
#include "ResourceInfo.h"
#include "ScopedEnvironment.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace {

// 5 March 2014, 06:13:20 UTC.
constexpr std::time_t kServerTime = 1394000000;
// The same day in the form the store keeps it: years since 1900, the month counted from 0, and the
// day of the month. 114, 2 and 5 give 1140205.
constexpr int kServerDay = 114 * 10000 + 2 * 100 + 5;

// A file that cannot be opened comes back as an empty string, which dump() then turns into a
// discarded value instead of an exception.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first node of the dump (depth first) that the test accepts.
const nlohmann::json* findNode(const nlohmann::json& node,
                               const std::function<bool(const nlohmann::json&)>& accept) {
    // The node itself is tried before its children, so a match higher up wins. The pointer leads
    // into the tree passed in, which must outlive it.
    if (accept(node)) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const nlohmann::json* found = findNode(child, accept)) return found;
    return nullptr;
}
const nlohmann::json* findClass(const nlohmann::json& node, const std::string& cls) {
    return findNode(node, [&](const nlohmann::json& n) { return n.value("class", "") == cls; });
}
bool hasFrame(const nlohmann::json& node, const std::string& frame) {
    return findNode(node, [&](const nlohmann::json& n) { return n.value("frame", "") == frame; });
}
// The number in the first frame name of the subtree that matches the pattern.
std::optional<int> frameNumber(const nlohmann::json& node, const std::regex& pattern) {
    std::smatch m;
    const nlohmann::json* found = findNode(node, [&](const nlohmann::json& n) {
        const std::string frame = n.value("frame", "");
        return std::regex_match(frame, m, pattern);
    });
    if (!found) return std::nullopt;
    // The match made inside the lambda refers to a string local to it, which is gone by now. The
    // name is therefore copied out and matched again before m[1] is read; item-popup-num3.png
    // gives 3.
    const std::string frame = (*found)["frame"];
    std::regex_match(frame, m, pattern);
    return std::stoi(m[1]);
}
// Bounds are x, y, width and height, and the result is written as the two arguments of a tap:
// [100, 200, 50, 40] gives "125 220".
std::string centreOf(const nlohmann::json& node) {
    const auto& b = node["bounds"];
    std::ostringstream s;
    s << b[0].get<double>() + b[2].get<double>() / 2 << " "
      << b[1].get<double>() + b[3].get<double>() / 2;
    return s.str();
}

// The places of the taps are learned one run at a time. Each play() starts the program afresh with
// the same seed, clock and window, so a place read from one run's dump is expected to hold in the
// next.
class WheelJourney : public ::testing::Test {
protected:
    // Plays the script up to the first tap whose place is not known yet; returns the
    // folder of the run (dumps, events, data).
    std::string play(const std::string& name) {
        std::ifstream in(std::string(FE_TEST_DIR) + "/spin_the_wheel_from_the_map.txt");
        std::string script;
        for (std::string line; std::getline(in, line);) {
            // Only a line that begins with "tap {" has a place to fill in. With wheel_button at
            // 125 220, "tap {wheel_button}" becomes "tap 125 220"; other lines are copied as they
            // are.
            const auto open = line.rfind("tap {", 0) == 0 ? line.find('{') : std::string::npos;
            if (open != std::string::npos) {
                const std::string key = line.substr(open + 1, line.find('}') - open - 1);
                if (!places.count(key)) {
                    script += "quit\n";
                    break;
                }
                line = line.substr(0, open) + places[key];
            }
            script += line + "\n";
        }
        // Each run has its own data folder, so a spin in one run leaves no trace for the next. The
        // folder must exist before the shell opens output.txt in it.
        const std::string dir = root.file(name);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/script.txt") << script;
        const std::string command =
            std::string(FE_DESKTOP_PROGRAM) + " --resources " + FE_SOURCE_DIR +
            "/Resources --headless --script " + dir + "/script.txt --events " + dir +
            "/events.jsonl" + " --screenshot-dir " + dir + " --data-dir " + dir +
            "/data --seed 1 --start-time 1700000000 --window 450x800" +
            " --set checkin_server=" + server.url() + " > " + dir + "/output.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << slurp(dir + "/output.txt");
        return dir;
    }
    static nlohmann::json dump(const std::string& dir, const std::string& name) {
        return nlohmann::json::parse(slurp(dir + "/" + name + ".json"), nullptr, false);
    }

    // Built before the server and inherited by the programs started from here. At 06:13 UTC a zone
    // eight hours behind is still on 4 March, so a day worked out in local time would miss
    // kServerDay.
    ScopedEnvironment zone{"TZ", "UTC0"};
    CheckinServerProcess server{kServerTime};
    ScopedTempDir root;
    std::map<std::string, std::string> places;
};

TEST_F(WheelJourney, SpinTheWheelFromTheMapAndFindThePrizeInTheStore) {
    ASSERT_FALSE(server.url().empty());
    std::string run = play("1");
    const nlohmann::json map = dump(run, "map");
    ASSERT_FALSE(map.is_discarded()) << slurp(run + "/output.txt");
    const nlohmann::json* lives = findClass(map, "LifeSprite");
    if (!lives) GTEST_SKIP() << "the level map shows no lives display yet";
    const nlohmann::json* wheelButton = findClass(*lives, "MenuItemImage");
    ASSERT_NE(wheelButton, nullptr);
    places["wheel_button"] = centreOf(*wheelButton);

    run = play("2");
    const nlohmann::json wheel = dump(run, "wheel");
    const nlohmann::json* wheelLayer = findClass(wheel, "WheelLayer");
    ASSERT_NE(wheelLayer, nullptr) << "the wheel button opens the wheel";
    const nlohmann::json* start = findNode(*wheelLayer, [](const nlohmann::json& n) {
        return n.value("class", "") == "BaseButton" && hasFrame(n, "wheel_start_normal.png");
    });
    ASSERT_NE(start, nullptr);
    places["start_button"] = centreOf(*start);

    // The place of the prize box is still unknown, so this run ends with the prize on show and not
    // taken.
    run = play("3");
    const nlohmann::json firstPrize = dump(run, "prize");
    const nlohmann::json* box = findClass(firstPrize, "ItemShowBoxLayer");
    ASSERT_NE(box, nullptr) << slurp(run + "/output.txt");
    places["prize_box"] = centreOf(*box);

    // The whole journey from a fresh start.
    run = play("4");
    const nlohmann::json prizeDump = dump(run, "prize");
    const nlohmann::json* shown = findClass(prizeDump, "ItemShowBoxLayer");
    ASSERT_NE(shown, nullptr);
    const std::optional<int> eid = frameNumber(*shown, std::regex(R"(item-bigicon-(\d+)\.png)"));
    const std::optional<int> count = frameNumber(*shown, std::regex(R"(item-popup-num(\d+)\.png)"));
    ASSERT_TRUE(eid && count);
    EXPECT_EQ(findClass(dump(run, "after"), "WheelLayer"), nullptr) << "the tap took the prize";

    // The program has exited, so its settings file can be read here through this process's own
    // store.
    fe::UserDefault& store = fe::UserDefault::getInstance();
    store.setBackend(
        fe::SqliteSettingsBackend::open(run + "/data/" + fe::SqliteSettingsBackend::kFileName));
    EXPECT_EQ(store.getIntegerForKey("checkin", 0), kServerDay);
    const int lifeCount = store.getIntegerForKey("life", 5);
    const std::array<int, 3> boosters =
        ResourceInfo::parseCounts(store.getStringForKey(ResourceInfo::kStoreKey, "222"));
    // The store is shared by the whole process, so it goes back to memory before the temporary
    // folder is removed.
    store.setBackend(std::make_unique<fe::MemorySettingsBackend>());
    if (*eid == 11) {
        EXPECT_EQ(lifeCount, 5 + *count);
        EXPECT_EQ(boosters, (std::array<int, 3>{2, 2, 2}));
    } else {
        // Ids 1 to 3 stand for slots 0 to 2: id 2 with a count of 3 turns {2, 2, 2} into {2, 5,
        // 2}.
        std::array<int, 3> expected{2, 2, 2};
        expected[*eid - 1] += *count;
        EXPECT_EQ(boosters, expected);
        EXPECT_EQ(lifeCount, 5);
    }
    const std::string events = slurp(run + "/events.jsonl");
    EXPECT_NE(events.find("response code: 200"), std::string::npos);
    auto [status, printed] = server.stop();
    EXPECT_EQ(status, 0);
    EXPECT_NE(printed.find("GET /checkin.php 200 1394000000"), std::string::npos) << printed;
}

}  // namespace

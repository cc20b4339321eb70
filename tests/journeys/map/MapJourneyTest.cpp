// The level map through the real program: a new player drags and flings it from the
// bottom to the top; the dumps say which levels each screen shows and the screenshots
// must match the committed references (see README.md beside this file).
#include "../../platform/ShellCommand.h"
#include "../ReferencePicture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The design area of a 270 × 480 window: 640 points wide, as tall as the shape makes it.
constexpr float kDesignW = 640, kDesignH = 640.f * 480 / 270;
// The finger goes down this high and travels this far down in a tenth of a second.
constexpr float kDragFrom = 1000, kDragTo = 100;

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void replaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
        text.replace(at, token.size(), value);
}

struct Box {
    int level;
    float x, y, w, h;
    bool contains(float px, float py, float margin) const {
        return px >= x - margin && px <= x + w + margin && py >= y - margin && py <= y + h + margin;
    }
    bool onScreen() const { return x + w > 0 && x < kDesignW && y + h > 0 && y < kDesignH; }
};

// Every level button of a dump with its bounds on the screen, in design points.
void collectButtons(const nlohmann::json& node, std::vector<Box>& out) {
    if (node.value("class", "") == "LevelSprite" && node.value("visible", true)) {
        const auto& b = node["bounds"];
        out.push_back({node.value("tag", 0), b[0].get<float>(), b[1].get<float>(),
                       b[2].get<float>(), b[3].get<float>()});
    }
    if (node.contains("children"))
        for (const auto& child : node["children"]) collectButtons(child, out);
}

std::vector<Box> buttonsOf(const std::string& dumpFile) {
    std::ifstream in(dumpFile);
    std::vector<Box> boxes;
    nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    if (!tree.is_discarded()) collectButtons(tree, boxes);
    return boxes;
}

std::set<int> levelsOnScreen(const std::vector<Box>& boxes) {
    std::set<int> levels;
    for (const Box& b : boxes)
        if (b.onScreen()) levels.insert(b.level);
    return levels;
}

class MapJourney : public ::testing::Test {
protected:
    ShellOutcome play(const std::string& script, const std::string& data) {
        const std::string file = dir.file("script.txt");
        std::ofstream(file) << script;
        return runShell(std::string(FE_DESKTOP_PROGRAM) +
                        " --resources " FE_SOURCE_DIR "/Resources --headless --script " + file +
                        " --events " + dir.file("events.jsonl") + " --screenshot-dir " +
                        dir.file("out") + " --data-dir " + dir.file(data) +
                        " --seed 11 --start-time 1700000000 --window 270x480");
    }

    void compareWithReference(const std::string& name) {
        journey::compareWithReference(dir.file("out/" + name + ".png"), name, "map");
    }

    ScopedTempDir dir;
};

TEST_F(MapJourney, FlingTheMapFromTheBottomToTheTop) {
    // A first run shows where the finger can grab the map without pressing a level.
    ShellOutcome first = play("wait 1\ndump start\nquit\n", "probe");
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<Box> start = buttonsOf(dir.file("out/start.json"));
    ASSERT_FALSE(start.empty()) << "the first screen shows no level buttons";
    float dragX = -1;
    for (float x = 600; x >= 40 && dragX < 0; x -= 20) {
        bool free = true;
        for (const Box& b : start) free = free && !b.contains(x, kDragFrom, 10);
        if (free) dragX = x;
    }
    ASSERT_GE(dragX, 0) << "no free place to grab the map";

    std::string script = slurp(std::string(FE_TEST_DIR) + "/fling_the_map.txt");
    replaceAll(script, "DRAG_X", std::to_string(int(dragX)));
    replaceAll(script, "DRAG_FROM", std::to_string(int(kDragFrom)));
    replaceAll(script, "DRAG_TO", std::to_string(int(kDragTo)));
    ShellOutcome o = play(script, "data");
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string events = slurp(dir.file("events.jsonl"));
    EXPECT_NE(events.find("startChartboost"), std::string::npos);
    // Grabbing the map never opened a level.
    EXPECT_EQ(events.find("popup-in.wav"), std::string::npos);

    const std::set<int> bottom = levelsOnScreen(buttonsOf(dir.file("out/bottom.json")));
    EXPECT_TRUE(bottom.count(1)) << "the map opens on level 1";
    const std::set<int> middle = levelsOnScreen(buttonsOf(dir.file("out/middle.json")));
    ASSERT_FALSE(middle.empty());
    EXPECT_GE(*middle.begin(), 100) << "three flings go well up the map";
    EXPECT_LE(*middle.rbegin(), 300) << "three flings stay below its top";
    const std::set<int> top = levelsOnScreen(buttonsOf(dir.file("out/top.json")));
    EXPECT_TRUE(top.count(400)) << "the top end shows the last level";

    for (const char* name : {"bottom", "middle", "top"}) compareWithReference(name);
}

}  // namespace

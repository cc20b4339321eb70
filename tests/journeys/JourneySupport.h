#pragma once
// What the journeys share: the real program started on a committed script (plus lines the
// check computes) with a prepared data folder, a fixed seed, start time and window; its
// dumps and events read back; the board read out of a dump; the store read as the game
// reads it.
#include "FileUtils.h"
#include "GameDataHelper.h"
#include "Geometry.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace journey {

using nlohmann::json;

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `body` with the data folder's settings store as the game's store, as the program
// would open it, then puts an empty store in memory back. The game's own classes
// (GameData, the records) read and write it; the level list comes from the shipped data.
inline void withStore(const std::string& dataDir, const std::function<void()>& body) {
    std::filesystem::create_directories(dataDir);
    fe::UserDefault& store = fe::UserDefault::getInstance();
    auto* files = fe::FileUtils::getInstance();
    const std::string root = files->getResourceRoot();
    const std::vector<std::string> paths = files->getSearchPaths();
    files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
    files->setSearchPaths({"res/g", "res"});
    GameDataHelper::defaultHelper()->purgeLevelList();
    store.setBackend(
        fe::SqliteSettingsBackend::open(dataDir + "/" + fe::SqliteSettingsBackend::kFileName));
    body();
    store.flush();
    store.setBackend(std::make_unique<fe::MemorySettingsBackend>());
    GameDataHelper::defaultHelper()->purgeLevelList();
    files->setResourceRoot(root);
    files->setSearchPaths(paths);
}

// One run of the program on a journey's script, in a folder of its own.
class Run {
public:
    // The script is tests/journeys/<journey>.txt; an empty journey plays only the lines
    // the check gives.
    Run(std::string journey, std::string name)
        : _journey(std::move(journey)), _name(std::move(name)) {}

    const std::string& dataDir() {
        if (_data.empty()) _data = _dir.file("data");
        return _data;
    }
    // Plays on another run's data folder, as a restart of the program on the same profile.
    void useDataDir(const std::string& dir) { _data = dir; }
    // The data folder the program starts on, written by the game's own classes.
    void prepareData(const std::function<void()>& writes) { withStore(dataDir(), writes); }

    // Plays the committed script followed by `more` lines; returns the exit status.
    int play(const std::vector<std::string>& flags, const std::vector<std::string>& more) {
        std::ofstream script(_dir.file("script.txt"));
        if (!_journey.empty()) script << slurp(std::string(FE_TEST_DIR) + "/" + _journey + ".txt");
        for (const std::string& line : more) script << line << "\n";
        script.close();
        std::string command = std::string(FE_DESKTOP_PROGRAM) +
                              " --resources " FE_SOURCE_DIR
                              "/Resources --headless --window 450x800 --seed 1 "
                              "--start-time 1700000000 --script " +
                              _dir.file("script.txt") + " --events " + _dir.file("events.jsonl") +
                              " --screenshot-dir " + _dir.file("shots") + " --data-dir " +
                              dataDir();
        for (const std::string& f : flags) command += " " + f;
        FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) _output.append(buffer, n);
        const int raw = pclose(pipe);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    const std::string& output() const { return _output; }

    json dump(const std::string& name) const {
        return json::parse(slurp(_dir.file("shots/" + name + ".json")), nullptr, false);
    }
    std::string screenshot(const std::string& name) const {
        return _dir.file("shots/" + name + ".png");
    }
    std::vector<json> events() const {
        std::vector<json> out;
        std::ifstream in(_dir.file("events.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json e = json::parse(line, nullptr, false);
            if (e.is_object()) out.push_back(std::move(e));
        }
        return out;
    }

private:
    std::string _journey, _name;
    ScopedTempDir _dir;
    std::string _data;
    std::string _output;
};

// One gem of the board as a dump shows it.
struct DumpedGem {
    int floor = 0, x = 0, y = 0;
    int colour = 0;
    fe::Rect bounds;
    std::vector<int> coveredBy;  // indexes of the gems lying on it
};

// The board's drawing order holds each gem's place: z = (floor + 1) × 65536 − y × 256 + x.
inline bool placeFromZ(long z, DumpedGem& g) {
    for (int floor = 0; floor < 64; ++floor) {
        const long rest = long(floor + 1) * 65536 - z;  // y × 256 − x
        if (rest < -255 || rest >= 65536 - 255) continue;
        g.floor = floor;
        g.y = rest <= 0 ? 0 : int((rest + 255) / 256);
        g.x = g.y * 256 - int(rest);
        return true;
    }
    return false;
}

inline const json* findClass(const json& node, const std::string& name) {
    if (node.value("class", "") == name) return &node;
    if (node.contains("children"))
        for (const json& child : node["children"])
            if (const json* found = findClass(child, name)) return found;
    return nullptr;
}
inline bool contains(const json& node, const std::string& name) {
    return findClass(node, name) != nullptr;
}

// The gems on the board of a dump, with which lies on which (a gem lies on the gems one
// floor down at its place and one column and one row below).
inline std::vector<DumpedGem> boardGems(const json& dump) {
    std::vector<DumpedGem> gems;
    const json* board = findClass(dump, "GemsLayer");
    if (!board || !board->contains("children")) return gems;
    for (const json& node : (*board)["children"]) {
        if (node.value("class", "") != "GemNode") continue;
        DumpedGem g;
        if (!placeFromZ(node.value("z", 0L), g)) continue;
        int colour = 0;
        std::sscanf(node.value("frame", "").c_str(), "block_%d.png", &colour);
        g.colour = colour;
        const auto& b = node["bounds"];
        g.bounds = fe::Rect(b[0], b[1], b[2], b[3]);
        gems.push_back(g);
    }
    for (size_t lower = 0; lower < gems.size(); ++lower)
        for (size_t upper = 0; upper < gems.size(); ++upper) {
            const DumpedGem& l = gems[lower];
            const DumpedGem& u = gems[upper];
            const int dx = l.x - u.x, dy = l.y - u.y;
            if (u.floor == l.floor + 1 && (dx == 0 || dx == 1) && (dy == 0 || dy == 1))
                gems[lower].coveredBy.push_back(int(upper));
        }
    return gems;
}

// A point of gem i that no other gem still on the board overlaps, so a finger there takes
// exactly that gem.
inline fe::Point tapPoint(const std::vector<DumpedGem>& gems, const std::vector<bool>& gone,
                          size_t i) {
    const fe::Rect& box = gems[i].bounds;
    for (float fy : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const fe::Point p(box.getMinX() + box.size.width * fx,
                              box.getMinY() + box.size.height * fy);
            bool clear = true;
            for (size_t j = 0; j < gems.size() && clear; ++j)
                clear = j == i || gone[j] || !gems[j].bounds.containsPoint(p);
            if (clear) return p;
        }
    ADD_FAILURE() << "every point of gem " << i << " lies under another gem";
    return fe::Point(box.getMidX(), box.getMidY());
}

inline std::vector<std::string> effects(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events)
        if (e.value("type", "") == "audio" && e.value("op", "") == "playEffect")
            out.push_back(e.value("path", ""));
    return out;
}
inline std::vector<std::string> music(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events)
        if (e.value("type", "") == "audio" && e.value("op", "") == "playMusic")
            out.push_back(e.value("path", ""));
    return out;
}
// The game-analytics kit's mission calls, as "call mission".
inline std::vector<std::string> gameCalls(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events)
        if (e.value("type", "") == "analytics" && e.value("kit", "") == "game" &&
            e["args"].contains("mission"))
            out.push_back(e.value("call", "") + " " + e["args"].value("mission", ""));
    return out;
}
inline json lastUsageEvent(const std::vector<json>& events) {
    json last;
    for (const json& e : events)
        if (e.value("type", "") == "analytics" && e.value("kit", "") == "usage" &&
            e.value("call", "") == "logEvent")
            last = e["args"];
    return last;
}
inline std::vector<std::string> hostMessages(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events)
        if (e.value("type", "") == "host_message") out.push_back(e.value("name", ""));
    return out;
}

}  // namespace journey

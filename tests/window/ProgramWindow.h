#pragma once
// Shared by the window tests: the desktop program in a real window on a virtual X server
// of its own, its events, its window.json, and its screenshots read back as pixels.
#include "../platform/ShellCommand.h"
#include "Image.h"
#include "ScopedTempDir.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A run that ended well, or the program's own words on why not.
inline ::testing::AssertionResult ran(const ShellOutcome& o) {
    if (o.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << o.status << ":\n" << o.output;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool black(int x, int y) const {
        const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
    // The first and last column (or row) of the middle row (column) that is not a bar.
    std::pair<int, int> spanAcross() const {
        int first = 0, last = width - 1;
        while (first < width && black(first, height / 2)) ++first;
        while (last >= 0 && black(last, height / 2)) --last;
        return {first, last};
    }
    std::pair<int, int> spanDown() const {
        int first = 0, last = height - 1;
        while (first < height && black(width / 2, first)) ++first;
        while (last >= 0 && black(width / 2, last)) --last;
        return {first, last};
    }
};

inline Picture load(const std::string& path) {
    Picture p;
    EXPECT_TRUE(fe::Image::decodeFileToRGBA(path, p.rgba, p.width, p.height)) << path;
    return p;
}

// Where the game's shape lands in a screenshot, scaled to fit: the screenshot's size,
// and the first and last pixel of the picture across and down.
struct Framing {
    const char* name;  // the screenshot's NAME.png
    int width, height;
    int left, right, top, bottom;
};

class DesktopWindow : public ::testing::Test {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        ASSERT_FALSE(display.name().empty()) << "no Xvfb: the xvfb package is a test package";
    }
    // The program in a window on the virtual display, playing `script`.
    ShellOutcome play(const std::string& script, const std::string& flags = "") {
        std::ofstream(dir.file("s.txt"), std::ios::trunc) << script;
        return run("--script " + dir.file("s.txt") + " --screenshot-dir " + dir.file("out") +
                   " --seed 5 " + flags);
    }
    // The program in a window with these arguments, on the test's data folder and events
    // file, stopped after `seconds`.
    ShellOutcome run(const std::string& args, int seconds = 120) {
        // On a loaded machine SDL now and then fails to reach a server that has just
        // started and falls back to no display, or loses it mid-run; that run is the
        // machine's, not the game's.
        ShellOutcome o;
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::filesystem::remove(dir.file("e.jsonl"));
            o = runShell("DISPLAY=" + display.name() + " timeout " + std::to_string(seconds) +
                         " " FE_DESKTOP_PROGRAM " --resources " FE_SOURCE_DIR
                         "/Resources --events " +
                         dir.file("e.jsonl") + " --data-dir " + dir.file("data") +
                         " --start-time 1700000000 " + args);
            if (o.output.find("no display:") == std::string::npos &&
                o.output.find("X connection to") == std::string::npos)
                break;
        }
        return o;
    }
    std::vector<json> eventsOfType(const std::string& type) const {
        std::vector<json> out;
        std::ifstream in(dir.file("e.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object() && j.value("type", "") == type) out.push_back(j);
        }
        return out;
    }
    std::vector<json> windowEvents() const { return eventsOfType("window"); }
    json placement() const {
        std::ifstream in(dir.file("data/window.json"));
        return json::parse(in, nullptr, false);
    }
    // Each screenshot of the last run, checked for its size and, when it has that size,
    // handed to `check` with its framing.
    void checkShots(std::initializer_list<Framing> shots,
                    const std::function<void(const Framing&, const Picture&)>& check) const {
        for (const Framing& f : shots) {
            SCOPED_TRACE(f.name);
            Picture p = load(dir.file("out/" + std::string(f.name) + ".png"));
            EXPECT_EQ(p.width, f.width);
            EXPECT_EQ(p.height, f.height);
            if (p.width == f.width && p.height == f.height) check(f, p);
        }
    }

    VirtualDisplay display{"1280x1024x24"};
    ScopedTempDir dir;
};

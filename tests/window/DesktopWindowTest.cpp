// The desktop program in a real window, on a virtual X server of its own.
#include "../platform/ShellCommand.h"
#include "Image.h"
#include "ScopedTempDir.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.name().empty()) << "no Xvfb: the xvfb package is a test package";
    }
    // The program in a window on the virtual display, playing `script`.
    ShellOutcome play(const std::string& script, const std::string& flags = "") {
        // On a loaded machine SDL now and then fails to reach a server that has just
        // started and falls back to no display, or loses it mid-run; that run is the
        // machine's, not the game's.
        ShellOutcome o;
        for (int attempt = 0; attempt < 3; ++attempt) {
            o = playOnce(script, flags);
            if (o.output.find("no display:") == std::string::npos &&
                o.output.find("X connection to") == std::string::npos)
                break;
        }
        return o;
    }
    ShellOutcome playOnce(const std::string& script, const std::string& flags) {
        std::ofstream(dir.file("s.txt"), std::ios::trunc) << script;
        std::filesystem::remove(dir.file("e.jsonl"));
        return runShell("DISPLAY=" + display.name() +
                        " timeout 120 " FE_DESKTOP_PROGRAM " --resources " FE_SOURCE_DIR
                        "/Resources --script " +
                        dir.file("s.txt") + " --events " + dir.file("e.jsonl") +
                        " --screenshot-dir " + dir.file("out") + " --data-dir " + dir.file("data") +
                        " --seed 5 --start-time 1700000000 " + flags);
    }
    std::vector<json> windowEvents() const {
        std::vector<json> out;
        std::ifstream in(dir.file("e.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line);
            if (j["type"] == "window") out.push_back(j);
        }
        return out;
    }
    json placement() const {
        std::ifstream in(dir.file("data/window.json"));
        return json::parse(in, nullptr, false);
    }

    VirtualDisplay display{"1280x1024x24"};
    ScopedTempDir dir;
};

// A run that ended well, or the program's own words on why not.
::testing::AssertionResult ran(const ShellOutcome& o) {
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

Picture load(const std::string& path) {
    Picture p;
    EXPECT_TRUE(fe::Image::decodeFileToRGBA(path, p.rgba, p.width, p.height)) << path;
    return p;
}

TEST_F(DesktopWindow, ResizedAndFullscreenTheGameKeepsItsShapeBetweenBars) {
    ShellOutcome o = play(
        "wait 0.5\nscreenshot start\nresize 900 800\nwait 1\nscreenshot wide\n"
        "resize 450 1000\nwait 1\nscreenshot tall\nfullscreen\nwait 1\nscreenshot full\n"
        "fullscreen\nwait 1\nscreenshot back\nquit\n",
        "--window 450x800");
    ASSERT_EQ(o.status, 0) << o.output;
    struct Case {
        const char* name;
        int width, height;
        // Where the 450 × 800 shape lands, scaled to fit: first and last pixel across and
        // down.
        int left, right, top, bottom;
    };
    for (const Case& c : {
             Case{"start", 450, 800, 0, 449, 0, 799},
             Case{"wide", 900, 800, 225, 674, 0, 799},
             Case{"tall", 450, 1000, 0, 449, 100, 899},
             // Out of fullscreen: the window it was before.
             Case{"back", 450, 1000, 0, 449, 100, 899},
         }) {
        SCOPED_TRACE(c.name);
        Picture p = load(dir.file("out/" + std::string(c.name) + ".png"));
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        auto [left, right] = p.spanAcross();
        auto [top, bottom] = p.spanDown();
        EXPECT_NEAR(left, c.left, 1);
        EXPECT_NEAR(right, c.right, 1);
        EXPECT_NEAR(top, c.top, 1);
        EXPECT_NEAR(bottom, c.bottom, 1);
    }
    // Fullscreen lays the game out for the whole screen. (A bare X server has no window
    // manager to make the window itself that large, so its pixels are not looked at.)
    auto events = windowEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const json& e) {
        return e["event"] == "fullscreen" && e["fullscreen"] == true &&
               e["pixels"] == json::array({1280, 1024});
    })) << o.output;
}

TEST_F(DesktopWindow, AMinimisedWindowMakesNoFramesUntilItIsBack) {
    ShellOutcome o =
        play("wait 0.5\nminimise\nwait 5\nrestore\nwait 1.5\nminimise\nrestore\nquit\n",
             "--window 450x800");
    ASSERT_EQ(o.status, 0) << o.output;
    std::vector<json> away, back;
    for (const json& e : windowEvents()) {
        if (e["event"] == "background") away.push_back(e);
        if (e["event"] == "foreground") back.push_back(e);
    }
    ASSERT_EQ(away.size(), 2u) << o.output;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]["frames"], away[0]["frames"]) << "frames drawn while minimised";
    EXPECT_GE(back[0]["t"].get<double>() - away[0]["t"].get<double>(), 5.0);
    EXPECT_GT(away[1]["frames"].get<int>(), back[0]["frames"].get<int>() + 20)
        << "the frames start again";
}

TEST_F(DesktopWindow, TheWindowComesBackAsItWasLeftOnADisplayThatExists) {
    ASSERT_TRUE(ran(play("wait 1\nresize 500 700\nwait 1\nquit\n")));
    json kept = placement();
    EXPECT_EQ(kept["width"], 500);
    EXPECT_EQ(kept["height"], 700);
    EXPECT_EQ(kept["fullscreen"], false);

    // The next start opens at that size: its design area has that shape.
    ASSERT_TRUE(ran(play("wait 1\ndump tree\nfullscreen\nwait 1\nquit\n")));
    std::ifstream in(dir.file("out/tree.json"));
    json tree = json::parse(in);
    EXPECT_NEAR(tree["size"][1].get<double>(), 640.0 * 700 / 500, 0.05);
    kept = placement();
    EXPECT_EQ(kept["fullscreen"], true);
    EXPECT_EQ(kept["width"], 500) << "the window's own size, not the screen's";

    // It starts fullscreen; --window names this run's size instead.
    ASSERT_TRUE(ran(play("wait 1\nscreenshot s\nfullscreen\nquit\n")));
    EXPECT_EQ(load(dir.file("out/s.png")).width, 1280);
    ASSERT_TRUE(ran(play("wait 1\nscreenshot s\nquit\n", "--window 300x500")));
    EXPECT_EQ(load(dir.file("out/s.png")).width, 300);

    // Left on a display that is gone: back on this one, whole.
    std::ofstream(dir.file("data/window.json"), std::ios::trunc)
        << R"({"x":4000,"y":3000,"width":500,"height":1400,"fullscreen":false})";
    ShellOutcome o = play("wait 1\nscreenshot s\nquit\n");
    ASSERT_EQ(o.status, 0) << o.output;
    kept = placement();
    EXPECT_GE(kept["x"].get<int>(), 0);
    EXPECT_LE(kept["x"].get<int>() + kept["width"].get<int>(), 1280);
    EXPECT_GE(kept["y"].get<int>(), 0);
    EXPECT_LE(kept["y"].get<int>() + kept["height"].get<int>(), 1024);
    EXPECT_LE(load(dir.file("out/s.png")).height, 1024);
}

}  // namespace

// The desktop program in a real window, on a virtual X server of its own.
#include "ProgramWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using nlohmann::json;

TEST_F(DesktopWindow, ResizedAndFullscreenTheGameKeepsItsShapeBetweenBars) {
    ShellOutcome o = play(
        "wait 0.5\nscreenshot start\nresize 900 800\nwait 1\nscreenshot wide\n"
        "resize 450 1000\nwait 1\nscreenshot tall\nfullscreen\nwait 1\nscreenshot full\n"
        "fullscreen\nwait 1\nscreenshot back\nquit\n",
        "--window 450x800");
    ASSERT_EQ(o.status, 0) << o.output;
    checkShots(
        {
            Framing{"start", 450, 800, 0, 449, 0, 799},
            Framing{"wide", 900, 800, 225, 674, 0, 799},
            Framing{"tall", 450, 1000, 0, 449, 100, 899},
            // Out of fullscreen: the window it was before.
            Framing{"back", 450, 1000, 0, 449, 100, 899},
        },
        [](const Framing& f, const Picture& p) {
            auto [left, right] = p.spanAcross();
            auto [top, bottom] = p.spanDown();
            EXPECT_NEAR(left, f.left, 1);
            EXPECT_NEAR(right, f.right, 1);
            EXPECT_NEAR(top, f.top, 1);
            EXPECT_NEAR(bottom, f.bottom, 1);
        });
    // Fullscreen lays the game out for the whole screen. (A bare X server has no window
    // manager to make the window itself that large, so its pixels are looked at only
    // under one, in the managed window's tests.)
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

// The desktop program on a virtual X server with a window manager, as on a player's
// desktop: a fullscreen window really fills the screen, the window comes back where it
// was, and the game plays itself in a window.
#include "ProgramWindow.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

namespace {

using nlohmann::json;

class ManagedWindow : public DesktopWindow {
protected:
    void SetUp() override {
        DesktopWindow::SetUp();
        if (HasFatalFailure()) return;
        if (!WindowManager::isInstalled())
            GTEST_SKIP() << "no window manager: " << WindowManager::kProgram
                         << " and xprop (the openbox and x11-utils packages) are test packages";
        manager = std::make_unique<WindowManager>(display.name());
        ASSERT_TRUE(manager->isUp())
            << WindowManager::kProgram << " did not start on " << display.name();
    }
    void placeWindow(const json& placement) {
        std::filesystem::create_directories(dir.file("data"));
        std::ofstream(dir.file("data/window.json"), std::ios::trunc) << placement.dump();
    }

    // Gone before the display it runs on.
    std::unique_ptr<WindowManager> manager;
};

// The picture fills [left, right] × [top, bottom] exactly: every pixel outside is a bar's
// black, and each edge of that box shows something of the game.
::testing::AssertionResult letterboxed(const Picture& p, int left, int right, int top, int bottom) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x < left || x > right || y < top || y > bottom) && !p.black(x, y))
                return ::testing::AssertionFailure() << "not a bar at " << x << "," << y;
    auto drawnColumn = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (!p.black(x, y)) return true;
        return false;
    };
    auto drawnRow = [&](int y) {
        for (int x = left; x <= right; ++x)
            if (!p.black(x, y)) return true;
        return false;
    };
    if (!drawnColumn(left) || !drawnColumn(right) || !drawnRow(top) || !drawnRow(bottom))
        return ::testing::AssertionFailure() << "an edge of the picture is all black";
    return ::testing::AssertionSuccess();
}

TEST_F(ManagedWindow, FullscreenFillsTheScreenWithTheGameBetweenBarsAndGoesBackToTheWindow) {
    ShellOutcome o = play(
        "wait 0.5\nresize 650 800\nwait 0.5\nscreenshot wide\nfullscreen\nwait 1\n"
        "screenshot full\nfullscreen\nwait 1\nscreenshot back\nquit\n",
        "--window 450x800");
    ASSERT_TRUE(ran(o));
    checkShots(
        {
            Framing{"wide", 650, 800, 100, 549, 0, 799},
            // The whole screen, 1024 high: 576 wide in the middle of 1280.
            Framing{"full", 1280, 1024, 352, 927, 0, 1023},
            Framing{"back", 650, 800, 100, 549, 0, 799},
        },
        [](const Framing& f, const Picture& p) {
            EXPECT_TRUE(letterboxed(p, f.left, f.right, f.top, f.bottom));
        });
    json kept = placement();
    EXPECT_EQ(kept["width"], 650);
    EXPECT_EQ(kept["height"], 800);
    EXPECT_EQ(kept["fullscreen"], false);
}

TEST_F(ManagedWindow, TheWindowComesBackToItsPlaceAcrossStartsAndFullscreen) {
    // The window manager frames the window: the place kept is the window's own, so a
    // start puts it there again rather than its frame.
    const json left = {
        {"x", 300}, {"y", 100}, {"width", 450}, {"height", 800}, {"fullscreen", false}};
    placeWindow(left);
    struct Case {
        const char* script;
        bool fullscreen;  // as kept afterwards
        int shotWidth;    // of a screenshot taken at the start
    };
    for (const Case& c : {
             Case{"wait 0.5\nscreenshot s\nquit\n", false, 450},
             Case{"wait 0.5\nscreenshot s\nfullscreen\nwait 1\nfullscreen\nwait 1\nquit\n", false,
                  450},
             Case{"wait 0.5\nscreenshot s\nfullscreen\nwait 1\nquit\n", true, 450},
             // Started fullscreen, then back to the window it was before.
             Case{"wait 0.5\nscreenshot s\nfullscreen\nwait 1\nquit\n", false, 1280},
         }) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(ran(play(c.script)));
        EXPECT_EQ(load(dir.file("out/s.png")).width, c.shotWidth);
        json kept = placement();
        json expected = left;
        expected["fullscreen"] = c.fullscreen;
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(ManagedWindow, AutoplayPlaysLevelsThroughTheRealScreensInAWindowAndEnds) {
    ShellOutcome o = run("--autoplay 2 --window 450x800 --seed 1", 600);
    ASSERT_TRUE(ran(o));
    EXPECT_NE(o.output.find("on video driver x11"), std::string::npos) << "not in a window";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        o.output, m, std::regex("autoplay: 2 levels played, 2 won, 0 lost, (\\d+) stars\n")))
        << o.output;
    const std::vector<json> levels = eventsOfType("autoplay_level");
    ASSERT_EQ(levels.size(), 2u);
    int stars = 0;
    for (int i = 0; i < 2; ++i) {
        // The first levels cannot be lost.
        EXPECT_EQ(levels[i]["level"], i + 1) << levels[i];
        EXPECT_EQ(levels[i]["won"], true) << levels[i];
        stars += levels[i]["stars"].get<int>();
    }
    EXPECT_EQ(std::stoi(m[1]), stars);
    const std::vector<json> ends = eventsOfType("autoplay");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["stuck"], false);
    // Through the screens a player sees: the map's music, the buttons, the level's music,
    // the win.
    std::ifstream in(dir.file("e.jsonl"));
    const std::string events(std::istreambuf_iterator<char>(in), {});
    for (const char* sound :
         {"audio/launch-bgm.mp3", "audio/button.mp3", "audio/game-bgm.mp3", "audio/winsound.mp3"})
        EXPECT_NE(events.find(sound), std::string::npos) << sound;
    // It closed as a player's run does: the window's place kept for the next start.
    EXPECT_EQ(placement()["width"], 450);
    EXPECT_NE(o.output.find("Application: quitting"), std::string::npos) << o.output;
}

}  // namespace

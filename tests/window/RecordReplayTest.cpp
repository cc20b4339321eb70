// A play recorded in a real window replays headless, and replays always give the same
// events, byte for byte.
#include "../platform/ShellCommand.h"
#include "AppDelegate.h"
#include "Application.h"
#include "Director.h"
#include "GameScene.h"
#include "Scheduler.h"
#include "ScopedTempDir.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The player's hand: SDL events put in the window's queue at chosen frames.
struct Hand {
    struct Step {
        uint64_t frame;
        SDL_Event event;
    };
    std::vector<Step> steps;
    void add(uint64_t frame, SDL_Event e) { steps.push_back({frame, e}); }
    void mouse(uint64_t frame, Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        }
        add(frame, e);
    }
};

// Plays a headless replay; the events file's text.
std::string replay(const ScopedTempDir& dir, const std::string& script) {
    std::filesystem::remove_all(dir.file("replay-data"));
    ShellOutcome o = runShell(std::string(FE_DESKTOP_PROGRAM) +
                              " --resources " FE_SOURCE_DIR "/Resources --headless --script " +
                              script + " --events " + dir.file("replay.jsonl") + " --data-dir " +
                              dir.file("replay-data"));
    EXPECT_EQ(o.status, 0) << o.output;
    return slurp(dir.file("replay.jsonl"));
}

TEST(RecordReplay, APlayRecordedInTheWindowReplaysHeadlessTheSameEveryTime) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no Xvfb: the xvfb package is a test package";
    setenv("DISPLAY", display.name().c_str(), 1);
    ScopedTempDir dir;

    // On the map: a drag up the screen, a wheel turn, a tap on the first level, the back key.
    Hand hand;
    hand.mouse(20, SDL_MOUSEBUTTONDOWN, 225, 300);
    for (int i = 1; i <= 5; ++i) hand.mouse(20 + i, SDL_MOUSEMOTION, 225, 300 - 20 * i);
    hand.mouse(26, SDL_MOUSEBUTTONUP, 225, 200);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    wheel.wheel.mouseX = 225;
    wheel.wheel.mouseY = 400;
    hand.add(60, wheel);
    hand.mouse(120, SDL_MOUSEBUTTONDOWN, 95, 665);
    hand.mouse(124, SDL_MOUSEBUTTONUP, 95, 665);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_ESCAPE;
    hand.add(180, back);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    hand.add(240, quit);

    fe::LaunchOptions o;
    o.resources = FE_SOURCE_DIR "/Resources";
    o.record = dir.file("play.txt");
    o.dataDir = dir.file("data");
    o.width = 450;
    o.height = 800;
    o.windowGiven = true;
    size_t next = 0;
    fe::Director& director = fe::Director::getInstance();
    director.getScheduler()->scheduleUpdate(
        [&](float) {
            while (next < hand.steps.size() && director.getTotalFrames() >= hand.steps[next].frame)
                SDL_PushEvent(&hand.steps[next++].event);
        },
        &hand, 0, false);
    {
        AppDelegate game;
        ASSERT_EQ(fe::Application(game, o).run(), 0);
    }
    director.getScheduler()->unscheduleUpdate(&hand);
    GameScene::purgeSingleton();
    EXPECT_EQ(next, hand.steps.size());

    const std::string recorded = slurp(o.record);
    // FE_KEEP_RECORDING=FILE keeps this play, to renew the committed journey with.
    if (const char* keep = std::getenv("FE_KEEP_RECORDING")) std::ofstream(keep) << recorded;
    for (const char* part : {"\nseed ", "\nstart-time ", "\nwindow 450 800\n", "\npress ",
                             "\nmove ", "\nrelease ", "\nwheel ", "\nkey back\n", "\nwait "})
        EXPECT_NE(recorded.find(part), std::string::npos) << part << " in\n" << recorded;
    EXPECT_EQ(recorded.substr(recorded.size() - 5), "quit\n") << recorded;

    // Twice from the recording, and twice from the journey committed beside the tests.
    for (const std::string& script :
         {o.record, std::string(FE_TEST_DIR "/fixtures/recorded_map_journey.txt")}) {
        SCOPED_TRACE(script);
        const std::string first = replay(dir, script);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first.find("\"command\":\"key back\""), std::string::npos);
        EXPECT_EQ(replay(dir, script), first) << "a replay differs from the one before";
    }
}

}  // namespace

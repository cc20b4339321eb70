// The first journey through the real program: level 1 from the launch to its win. A first
// run plays the committed opening and dumps the board; the taps are computed from that
// dump (which gems lie on which, their colours, where a finger takes each one); a second
// run plays the opening again, which the fixed seed and start time make the same, then
// the taps, and the check reads what a player would notice from its events and its store.
#include "GameData.h"
#include "JourneySupport.h"
#include "LevelRecord.h"
#include "PickPlanner.h"
#include "UserElementProvider.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using journey::DumpedGem;
using nlohmann::json;

TEST(Journey, win_level_1) {
    journey::Run opening("win_level_1", "opening");
    // A player who comes back with two lives: level 1 never costs one.
    auto twoLives = [] { GameData::getInstance()->setLifeCount(2); };
    opening.prepareData(twoLives);
    ASSERT_EQ(opening.play({"--level", "1"}, {"quit"}), 0) << opening.output();

    json board = opening.dump("opening");
    std::vector<DumpedGem> gems = journey::boardGems(board);
    ASSERT_EQ(gems.size(), 9u) << "level 1 has nine gems";
    std::vector<playtest::PickPlanner::Gem> plan;
    for (const DumpedGem& g : gems) plan.push_back({g.colour, g.coveredBy});
    std::vector<int> picks = playtest::PickPlanner(plan).win();
    ASSERT_EQ(picks.size(), gems.size());

    std::vector<std::string> taps;
    std::vector<bool> gone(gems.size(), false);
    for (int i : picks) {
        const fe::Point p = journey::tapPoint(gems, gone, static_cast<size_t>(i));
        taps.push_back("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
        // Quick enough that each triple continues the combo (under 4 s apart).
        taps.push_back("wait 0.5");
        gone[static_cast<size_t>(i)] = true;
    }
    taps.insert(taps.end(), {"wait 6", "dump end", "quit"});

    journey::Run win("win_level_1", "win");
    win.prepareData(twoLives);
    ASSERT_EQ(win.play({"--level", "1"}, taps), 0) << win.output();

    // The same board came up: the opening dumps agree.
    EXPECT_EQ(win.dump("opening"), board);

    const std::vector<json> events = win.events();
    auto effects = journey::effects(events);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "audio/gem-touch.mp3"), 9);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "audio/winsound.mp3"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "audio/losesound.mp3"), 0);
    EXPECT_EQ(journey::music(events),
              (std::vector<std::string>{"audio/launch-bgm.mp3", "audio/game-bgm.mp3",
                                        "audio/launch-bgm.mp3"}));
    EXPECT_EQ(journey::gameCalls(events),
              (std::vector<std::string>{"onMissionBegin level001", "onMissionCompleted level001"}));
    const json finish = journey::lastUsageEvent(events);
    EXPECT_EQ(finish["event_id"], "game_finish_score_1");
    EXPECT_EQ(finish["params"]["success"], "true");
    // Three triples in one combo, 10 + 20 + 30, against targets 5, 39 and 59: all three
    // stars, though the last points came in one arrival.
    EXPECT_EQ(finish["params"]["__ct__"], "60");
    EXPECT_EQ(finish["params"]["star"], "3");
    // The map asks the host for its offers once, when it is built; nothing else goes out.
    EXPECT_EQ(journey::hostMessages(events), std::vector<std::string>{"startChartboost"});

    // The map is back and the level is over.
    const json end = win.dump("end");
    EXPECT_TRUE(journey::contains(end, "LaunchLayer"));
    EXPECT_FALSE(journey::contains(end, "GamePlayLayer"));

    // What the next start will find: the record of the win, the lives untouched.
    journey::withStore(win.dataDir(), [] {
        EXPECT_EQ(GameData::getInstance()->getLifeCount(), 2);
        UserElement* element = UserElementProvider::createUserElement(1, ElementTypeLevel);
        auto* level1 = dynamic_cast<LevelRecord*>(element);
        ASSERT_NE(level1, nullptr);
        level1->load();
        EXPECT_TRUE(level1->isChallenged());
        EXPECT_EQ(level1->score(), 60);
        EXPECT_EQ(level1->star(), 3);
        element->release();
    });
}

}  // namespace

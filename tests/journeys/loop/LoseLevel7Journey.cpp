// A loss through the real program: level 7 opened from the map of a player who has won
// levels 1 to 6, its tray filled with seven gems and no triple, the failure panel with the
// reason, and Retry back to level 7's detail popup; the first pick spent a life, which
// the lives display and the store show.
#include "../ReferencePicture.h"
#include "GameData.h"
#include "LoopJourney.h"
#include "LoopStore.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using loop::findClass;
using loop::findFrame;
using loop::findWithFrame;
using loop::shown;
using loop::textOf;
using nlohmann::json;

// Seeds whose dealing of level 7 on this path brings a fourth colour (with three, no
// seven gems are free of a triple, so the tray could never fill); the first is the one
// the journey was made with, the others stand by should the dealing change.
constexpr int kSeeds[] = {5, 1, 2, 3, 4, 6, 7, 8};

void levelsOneToSixWon() {
    for (int level = 1; level <= 6; ++level) loop::storeWin(level, 100, 3);
    GameData::getInstance()->setMaxLevel(6);
    GameData::getInstance()->setCurrentLevel(7);
}

std::string livesShown(const json& dump) {
    const json* lives = findClass(dump, "LifeSprite");
    return lives ? textOf(lives) : "";
}

TEST(LoopJourney, LevelSevenLostOnAFullTrayCostsALifeAndRetryOpensItAgain) {
    std::unique_ptr<loop::Staged> journey;
    std::unique_ptr<journey::Run> run;
    for (int seed : kSeeds) {
        auto tried = std::make_unique<loop::Staged>(
            "lose_level_7",
            std::vector<std::string>{"--language", "en", "--seed", std::to_string(seed)},
            levelsOneToSixWon);
        if (journey) tried->places = journey->places;
        journey = std::move(tried);
        if (!journey->places.count("level_7")) {
            run = journey->play("map");
            ASSERT_TRUE(run);
            const json map = run->dump("map");
            const json* level7 = loop::findLevelButton(map, 7);
            ASSERT_NE(level7, nullptr);
            ASSERT_TRUE(findFrame(*level7, "launch-level-lblbg.png")) << "level 7 is open";
            journey->places["level_7"] = loop::centreOf(*level7);
        }
        if (!journey->places.count("play")) {
            run = journey->play("detail");
            ASSERT_TRUE(run);
            const json detail = run->dump("detail");
            const json* play = findWithFrame(detail, "LevelNormalButton", "popup-btn-play.png");
            ASSERT_NE(play, nullptr) << "level 7's button opens its detail popup";
            journey->places["play"] = loop::centreOf(*play);
        }
        run = journey->play("board");
        ASSERT_TRUE(run);
        const std::string picks = loop::plannedPicks(run->dump("board"), run->screenshot("board"),
                                                     loop::Goal::FillTheTray);
        if (picks.empty()) continue;
        std::printf("level 7 fills its tray with seed %d\n", seed);
        journey->places["picks"] = picks;
        break;
    }
    ASSERT_TRUE(journey->places.count("picks")) << "no seed deals level 7 a fourth colour";

    run = journey->play("failed");
    ASSERT_TRUE(run);
    json failed = run->dump("failed");
    const json* retry = findWithFrame(failed, "LevelNormalButton", "popup-btn-retry.png");
    ASSERT_TRUE(shown(retry)) << "the full tray ends in the result popup with Retry";
    journey->places["retry"] = loop::centreOf(*retry);

    run = journey->play("loss");
    ASSERT_TRUE(run);
    const std::vector<json> events = run->events();

    // The full tray: the failure panel with the reason, no Next, no score or stars.
    failed = run->dump("failed");
    EXPECT_FALSE(journey::contains(failed, "GamePlayLayer"));
    const json* panel = findClass(failed, "LevelWinPopupLayer");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(shown(findFrame(*panel, "popup-failed-bg.png")));
    EXPECT_EQ(loop::reasonText(*panel), loop::englishText("game_fail_des"));
    EXPECT_FALSE(shown(findWithFrame(*panel, "LevelNormalButton", "popup-btn-next.png")));
    EXPECT_FALSE(shown(findClass(*panel, "HighScoreLabel")));
    EXPECT_EQ(textOf(findClass(*panel, "LevelLabel")), "7");
    const std::vector<std::string> sounds = journey::effects(events);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/gem-touch.mp3"), 7);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/losesound.mp3"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/winsound.mp3"), 0);
    const json finish = journey::lastUsageEvent(events);
    EXPECT_EQ(finish["event_id"], "game_finish_score_7");
    EXPECT_EQ(finish["params"]["success"], "false");
    EXPECT_EQ(finish["params"]["star"], "0");

    // Retry: level 7's detail popup again, with its sound; the spent life shows.
    const json again = run->dump("detail_again");
    EXPECT_FALSE(journey::contains(again, "LevelWinPopupLayer"));
    const json* detail = findClass(again, "LevelDetailPopupLayer");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(textOf(findClass(*detail, "LevelLabel")), "7");
    const std::vector<std::string> afterRetry =
        loop::effectsFrom(events, loop::timeOf(events, "tap " + journey->places["retry"]));
    ASSERT_GE(afterRetry.size(), 2u);
    EXPECT_EQ(afterRetry[1], "audio/popup-in.wav") << "after the button's own sound";
    EXPECT_EQ(livesShown(run->dump("map")), "5");
    EXPECT_EQ(livesShown(failed), "4");
    EXPECT_EQ(livesShown(again), "4");

    for (const char* shot : {"failed", "detail_again"})
        journey::compareWithReference(run->screenshot(shot), shot, "loop");

    journey::withStore(run->dataDir(), [] {
        EXPECT_EQ(GameData::getInstance()->getLifeCount(), 4);
        EXPECT_FALSE(loop::storedLevel(7).won);
        EXPECT_EQ(GameData::getInstance()->getMaxLevel(), 6);
    });
}

}  // namespace

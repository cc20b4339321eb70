// A new player's loop through the real program, from the map and back: level 1 won from
// its detail popup, the result popup, Next with level 2's unlock, then level 2 left
// through the play screen's corner menu. Every tap is found in an earlier run's dump;
// the last run plays the whole script and the checks read its dumps, events, pictures
// and store.
#include "../ReferencePicture.h"
#include "GameData.h"
#include "LoopJourney.h"
#include "LoopStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using loop::findClass;
using loop::findFrame;
using loop::findLevelButton;
using loop::findWithFrame;
using loop::shown;
using loop::textOf;
using nlohmann::json;

constexpr int kCountDumps = 20;

bool highlighted(const json& button) {
    return findClass(button, "ParticleSystemQuad") != nullptr;
}
bool unlocked(const json& button) {
    return findFrame(button, "launch-level-lblbg.png") != nullptr;
}

TEST(LoopJourney, LevelOneWonFromTheMapUnlocksLevelTwoWhichIsThenQuit) {
    loop::Staged journey("win_from_the_map", {"--language", "en"}, nullptr);
    for (int i = 0; i < kCountDumps; ++i)
        journey.places["watch_the_count"] += "wait 0.2\ndump count_" + std::to_string(i) + "\n";

    auto run = journey.play("map");
    ASSERT_TRUE(run);
    const json map = run->dump("map");
    const json* level1 = findLevelButton(map, 1);
    ASSERT_NE(level1, nullptr);
    journey.places["level_1"] = loop::centreOf(*level1);

    run = journey.play("detail");
    ASSERT_TRUE(run);
    json stage = run->dump("detail");
    const json* play = findWithFrame(stage, "LevelNormalButton", "popup-btn-play.png");
    ASSERT_NE(play, nullptr) << "level 1's button opens the detail popup with Play";
    journey.places["play"] = loop::centreOf(*play);

    run = journey.play("board");
    ASSERT_TRUE(run);
    const json board = run->dump("board");
    ASSERT_EQ(journey::boardGems(board).size(), 9u) << "Play enters level 1, nine gems";
    journey.places["picks"] =
        loop::plannedPicks(board, run->screenshot("board"), loop::Goal::ClearTheBoard);
    ASSERT_FALSE(journey.places["picks"].empty());
    const json* settings = findWithFrame(board, "BaseButton", "setting-button.png");
    ASSERT_NE(settings, nullptr) << "the play screen has its corner menu";
    journey.places["game_settings"] = loop::centreOf(*settings);

    run = journey.play("result");
    ASSERT_TRUE(run);
    stage = run->dump("result");
    const json* next = findWithFrame(stage, "LevelNormalButton", "popup-btn-next.png");
    ASSERT_TRUE(shown(next)) << "the win's result popup offers Next";
    journey.places["next"] = loop::centreOf(*next);

    run = journey.play("detail_2");
    ASSERT_TRUE(run);
    stage = run->dump("detail_2");
    play = findWithFrame(stage, "LevelNormalButton", "popup-btn-play.png");
    ASSERT_NE(play, nullptr) << "Next ends in level 2's detail popup";
    journey.places["play_2"] = loop::centreOf(*play);

    run = journey.play("game_menu");
    ASSERT_TRUE(run);
    stage = run->dump("game_menu");
    const json* exit = findWithFrame(stage, "BaseButton", "setting-back.png");
    ASSERT_NE(exit, nullptr) << "the corner button opens the menu with its exit";
    journey.places["exit"] = loop::centreOf(*exit);

    // The whole loop in one run.
    run = journey.play("loop");
    ASSERT_TRUE(run);
    const std::vector<json> events = run->events();

    // Level 1's button: the detail popup at once, with its sound.
    const json opening = run->dump("detail_opening");
    EXPECT_TRUE(journey::contains(opening, "LevelDetailPopupLayer"));
    const std::vector<std::string> afterTap =
        loop::effectsFrom(events, loop::timeOf(events, "tap"));
    ASSERT_FALSE(afterTap.empty());
    EXPECT_EQ(afterTap.front(), "audio/popup-in.wav");
    const json detail = run->dump("detail");
    const json* popup = findClass(detail, "LevelDetailPopupLayer");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(textOf(findClass(*popup, "LevelLabel")), "1");
    EXPECT_EQ(textOf(findClass(*popup, "HighScoreLabel")), "0");
    EXPECT_EQ(findFrame(*popup, "popup-star-h-1.png"), nullptr) << "no stars before a win";

    // Play: the mask opens over the popup, whose buttons no longer take touches, then the
    // play screen replaces the map.
    const json entering = run->dump("entering");
    const json* leaving = findClass(entering, "LevelDetailPopupLayer");
    ASSERT_NE(leaving, nullptr) << "the popup flies away before the level starts";
    EXPECT_TRUE(shown(findClass(*leaving, "ClippingNode")));
    EXPECT_FALSE(findClass(*leaving, "Menu")->value("touch", true));
    EXPECT_FALSE(journey::contains(board, "LaunchLayer"));
    EXPECT_EQ(journey::music(events),
              (std::vector<std::string>{"audio/launch-bgm.mp3", "audio/game-bgm.mp3",
                                        "audio/launch-bgm.mp3", "audio/game-bgm.mp3",
                                        "audio/launch-bgm.mp3"}));

    // The win: the map is back with the result popup, counting its score, then lighting
    // three stars; level 2 already shows unlocked and highlighted behind it.
    int counted = 0, highest = 0;
    for (int i = 0; i < kCountDumps; ++i) {
        const json counting = run->dump("count_" + std::to_string(i));
        const json* win = findClass(counting, "LevelWinPopupLayer");
        if (!win) continue;
        EXPECT_TRUE(journey::contains(counting, "LaunchLayer"));
        EXPECT_FALSE(shown(findFrame(*win, "popup-failed-bg.png")));
        const int score = std::stoi(textOf(findClass(*win, "HighScoreLabel")));
        EXPECT_GE(score, highest) << "the score only counts up";
        highest = score;
        counted += score > 0 && score < 60;
        if (score < 60) {
            EXPECT_EQ(findFrame(*win, "popup-star-h-1.png"), nullptr) << "stars after the count";
        }
    }
    EXPECT_GT(counted, 0) << "a dump shows the score on its way to 60";
    const json result = run->dump("result");
    const json* win = findClass(result, "LevelWinPopupLayer");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(textOf(findClass(*win, "HighScoreLabel")), "60");
    for (const char* star : {"popup-star-h-1.png", "popup-star-h-2.png", "popup-star-h-3.png"})
        EXPECT_NE(findFrame(*win, star), nullptr) << star;
    EXPECT_TRUE(shown(findWithFrame(*win, "LevelNormalButton", "popup-btn-retry.png")));
    const json* level2 = findLevelButton(result, 2);
    ASSERT_NE(level2, nullptr);
    EXPECT_TRUE(unlocked(*level2));
    EXPECT_TRUE(highlighted(*level2));
    const std::vector<std::string> afterWin =
        loop::effectsFrom(events, loop::timeOf(events, "dump count_0"));
    EXPECT_EQ(std::count(afterWin.begin(), afterWin.end(), "audio/getstar.wav"), 3);

    // Next: the unlock animation runs with the map's touch off and no highlight, then
    // level 2's detail popup opens and level 2 keeps the highlight.
    const json unlocking = run->dump("unlocking");
    EXPECT_FALSE(journey::contains(unlocking, "LevelWinPopupLayer"));
    EXPECT_FALSE(journey::contains(unlocking, "LevelDetailPopupLayer"));
    EXPECT_FALSE(findClass(unlocking, "LaunchLayer")->value("touch", true));
    EXPECT_FALSE(highlighted(*findLevelButton(unlocking, 2)));
    const std::vector<std::string> afterNext =
        loop::effectsFrom(events, loop::timeOf(events, "dump unlocking"));
    EXPECT_EQ(std::vector<std::string>(afterNext.begin(), afterNext.begin() + 2),
              (std::vector<std::string>{"audio/level_unlocked.wav", "audio/popup-in.wav"}));
    const json detail2 = run->dump("detail_2");
    popup = findClass(detail2, "LevelDetailPopupLayer");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(textOf(findClass(*popup, "LevelLabel")), "2");
    EXPECT_TRUE(findClass(detail2, "LaunchLayer")->value("touch", false));
    level2 = findLevelButton(detail2, 2);
    EXPECT_TRUE(unlocked(*level2));
    EXPECT_TRUE(highlighted(*level2));
    level1 = findLevelButton(detail2, 1);
    EXPECT_FALSE(highlighted(*level1));
    EXPECT_NE(findFrame(*level1, "launch-level-star3.png"), nullptr) << "level 1 shows its stars";

    // Level 2 left through the corner menu: the failure panel with the quit text.
    EXPECT_TRUE(journey::contains(run->dump("board_2"), "GamePlayLayer"));
    const json quit = run->dump("quit");
    EXPECT_FALSE(journey::contains(quit, "GamePlayLayer"));
    const json* lost = findClass(quit, "LevelWinPopupLayer");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(shown(findFrame(*lost, "popup-failed-bg.png")));
    EXPECT_FALSE(shown(findWithFrame(*lost, "LevelNormalButton", "popup-btn-next.png")));
    EXPECT_EQ(loop::reasonText(*lost), loop::englishText("game_fail_quit_des"));
    EXPECT_EQ(journey::gameCalls(events),
              (std::vector<std::string>{"onMissionBegin level001", "onMissionCompleted level001",
                                        "onMissionBegin level002", "onMissionFailed level002"}));
    const json finish = journey::lastUsageEvent(events);
    EXPECT_EQ(finish["event_id"], "game_finish_score_2");
    EXPECT_EQ(finish["params"]["success"], "false");

    for (const char* shot : {"detail", "result", "detail_2", "quit"})
        journey::compareWithReference(run->screenshot(shot), shot, "loop");

    // What the next start finds: level 1 won with all its stars, the highest level won 1,
    // level 2 entered last and not won, no life spent.
    journey::withStore(run->dataDir(), [] {
        const loop::StoredLevel level1 = loop::storedLevel(1);
        EXPECT_TRUE(level1.won);
        EXPECT_EQ(level1.score, 60);
        EXPECT_EQ(level1.star, 3);
        EXPECT_FALSE(loop::storedLevel(2).won);
        EXPECT_EQ(GameData::getInstance()->getMaxLevel(), 1);
        EXPECT_EQ(GameData::getInstance()->getCurrentLevel(), 2);
        EXPECT_EQ(GameData::getInstance()->getLifeCount(), 5);
    });
}

}  // namespace

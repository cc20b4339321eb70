// How a level ends: a board and tray emptied by taps wins, with its record, stars and the
// life of a first win; a full tray loses below level 8; quitting loses with its own text.
#include "GamePlayLayerTestSupport.h"
#include "LocalizedString.h"

using playtest::BoardPlanner;
using playtest::PlayScreenTest;

using PlayScreenEnd = PlayScreenTest;

namespace {

// The stored values of a level's record, read back as a new run would.
struct Stored {
    int star, score;
    bool won;
};
Stored storedRecord(int level) {
    auto fresh = fe::test::createRecord<LevelRecord>(level, ElementTypeLevel);
    fresh->load();
    return {fresh->star(), fresh->score(), fresh->isChallenged()};
}

}  // namespace

TEST_F(PlayScreenEnd, TappingEveryGemAwayWinsWithTheScoreAndStarsOfThePanel) {
    enterAndWaitForPlay(1);
    forgetWhatHappened();
    winByTaps(0.5);

    EXPECT_EQ(play()->state(), GamePlayLayerStateWon);
    std::vector<std::string> sounds = effectsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/winsound.mp3"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/losesound.mp3"), 0);
    EXPECT_FALSE(onStage(play()));
    EXPECT_TRUE(onStage(game()->launchLayer()));
    EXPECT_EQ(game()->playCount(), 1);

    // Three quick triples: 10 + 20 + 30 points against targets 5, 39 and 59. The panel
    // lights at most one star an arrival, so its third star never got its turn; the
    // record still has all three the score passed.
    EXPECT_EQ(panel()->currentScore(), 60);
    EXPECT_EQ(panel()->currentTarget(), 2);
    const Stored stored = storedRecord(1);
    EXPECT_EQ(stored.score, 60);
    EXPECT_EQ(stored.star, 3);
    EXPECT_TRUE(stored.won);
    EXPECT_EQ(record(1)->score(), 60);
    EXPECT_TRUE(record(1)->isChallenged());

    auto finish = analytics("usage").back();
    EXPECT_EQ(finish["call"], "logEvent");
    EXPECT_EQ(finish["args"]["event_id"], "game_finish_score_1");
    EXPECT_EQ(finish["args"]["params"],
              (nlohmann::json{{"__ct__", "60"}, {"success", "true"}, {"star", "3"}}));
    EXPECT_EQ(GameData::getInstance()->getMaxLevel(), 1);
}

TEST_F(PlayScreenEnd, AFirstWinAboveLevel2GivesBackTheLifeOfItsFirstPickAndAReplayCostsNone) {
    struct Case {
        int level;
        int livesDuringPlay;  // after the first pick
        int livesAfterWin;
    };
    GameData::getInstance()->setLifeCount(3);
    // Level 2 never costs a life; level 3 does once until it is won.
    for (Case c : {Case{2, 3, 3}, Case{3, 2, 3}, Case{3, 3, 3}}) {
        enterAndWaitForPlay(c.level);
        std::vector<GemNode*> picks = BoardPlanner(board(), tray()).win();
        ASSERT_FALSE(picks.empty());
        tapInTurn({picks.front()}, 0.5);
        EXPECT_EQ(lives(), c.livesDuringPlay) << "level " << c.level;
        tapInTurn({picks.begin() + 1, picks.end()}, 0.5);
        step(4);
        ASSERT_EQ(play()->state(), GamePlayLayerStateWon) << "level " << c.level;
        EXPECT_EQ(lives(), c.livesAfterWin) << "level " << c.level;
    }
}

TEST_F(PlayScreenEnd, OnlyAWinThatBeatsTheStoredScoreIsStored) {
    // Slow picks break every combo (10 points a triple); quick ones build it up.
    struct Case {
        double pause;
        bool stored;
    };
    int best = 0;
    for (Case c : {Case{4.5, true}, Case{0.4, true}, Case{4.5, false}}) {
        enterAndWaitForPlay(3);
        forgetWhatHappened();
        winByTaps(c.pause);
        ASSERT_EQ(play()->state(), GamePlayLayerStateWon);
        const int score = panel()->currentScore();
        EXPECT_EQ(score > best, c.stored) << "pause " << c.pause;
        if (c.stored) best = score;
        EXPECT_EQ(storedRecord(3).score, best) << "pause " << c.pause;
        EXPECT_EQ(record(3)->score(), best) << "pause " << c.pause;
        bool wroteScore = false;
        for (auto& e : events)
            wroteScore |= e["type"] == "store_set" && e["key"] == record(3)->scoreKey();
        EXPECT_EQ(wroteScore, c.stored) << "pause " << c.pause;
        // The result handed to the scene is this attempt's, stored or not.
        auto finish = analytics("usage").back();
        EXPECT_EQ(finish["args"]["params"]["__ct__"], std::to_string(score));
    }
}

TEST_F(PlayScreenEnd, AFullTrayOnLevel7LosesOnceTheLastGemSettles) {
    std::vector<GemNode*> picks = enterADealThatCanFillTheTray(7);
    ASSERT_EQ(picks.size(), 7u);
    const int exits = game()->playCount();
    tapInTurn({picks.begin(), picks.end() - 1}, 1.0);
    forgetWhatHappened();
    tap(screenPointOf(picks.back()));
    // Seven places taken: the board is shut at once, yet the level waits for the gem.
    EXPECT_FALSE(board()->isTouchEnabled());
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    step(2);
    EXPECT_EQ(play()->state(), GamePlayLayerStateLost);
    EXPECT_EQ(effectsPlayed().back(), "audio/losesound.mp3");
    EXPECT_FALSE(onStage(play()));
    EXPECT_EQ(game()->playCount(), exits + 1);
    EXPECT_FALSE(storedRecord(7).won);
    EXPECT_EQ(storedRecord(7).score, 0);
    // The first pick of level 7 took a life, and a loss keeps it.
    EXPECT_EQ(lives(), 4);
    auto finish = analytics("usage").back();
    EXPECT_EQ(finish["args"]["event_id"], "game_finish_score_7");
    EXPECT_EQ(finish["args"]["params"]["success"], "false");
    EXPECT_EQ(finish["args"]["params"]["star"], "0");
}

TEST_F(PlayScreenEnd, QuittingDuringTheDropInEndsTheLevelAsLostWithTheQuitText) {
    enter(6);
    step(0.2);
    ASSERT_EQ(play()->state(), GamePlayLayerStateStarting);
    forgetWhatHappened();
    play()->btnExitSelected();
    EXPECT_EQ(play()->state(), GamePlayLayerStateLost);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"audio/losesound.mp3"});
    EXPECT_FALSE(onStage(play()));
    EXPECT_EQ(game()->playCount(), 1);
    EXPECT_EQ(lives(), 5);  // nothing was picked
    auto finish = analytics("usage").back();
    EXPECT_EQ(finish["args"]["params"],
              (nlohmann::json{{"__ct__", "0"}, {"success", "false"}, {"star", "0"}}));
    EXPECT_STRNE(LocalizedString("game_fail_quit_des", ""), "game_fail_quit_des");
}

TEST_F(PlayScreenEnd, LateChecksAfterTheEndChangeNothing) {
    enterAndWaitForPlay(1);
    winByTaps(0.5);
    ASSERT_EQ(play()->state(), GamePlayLayerStateWon);
    forgetWhatHappened();
    play()->checkGameWin();
    play()->checkGameLose();
    EXPECT_EQ(game()->playCount(), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(effectsPlayed().empty());
}

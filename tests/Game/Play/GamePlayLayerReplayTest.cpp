// A level can always be left and another entered: nothing of the attempt left behind
// (gems, points, the tray's drop, a pending booster step) reaches the next one, and a
// hundred attempts in a row leave as many live objects as the first few.
#include "GamePlayLayerTestSupport.h"
#include "ItemModel.h"

using playtest::PlayScreenTest;

using PlayScreenReplay = PlayScreenTest;

TEST_F(PlayScreenReplay, ALevelLeftHalfWayStartsAfreshWithNothingOfTheOldAttempt) {
    enterAndWaitForPlay(5);
    for (int i = 0; i < 2; ++i) tap(screenPointOf(board()->visibleNodes().at(0)));
    step(0.1);  // still flying
    ASSERT_EQ(tray()->ownedGems().size(), 2u);
    play()->btnExitSelected();

    enter(5);
    EXPECT_EQ(play()->state(), GamePlayLayerStateStarting);
    EXPECT_TRUE(tray()->ownedGems().empty());
    EXPECT_EQ(panel()->currentScore(), 0);
    EXPECT_EQ(board()->getGemTree()->getGemCount(), 18);
    for (fe::Node* child : tray()->getChildren())
        EXPECT_EQ(dynamic_cast<GemNode*>(child), nullptr) << "a gem of the old attempt";
    step(10);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    EXPECT_TRUE(tray()->ownedGems().empty());
}

TEST_F(PlayScreenReplay, LeavingDuringTheTrayDropLetsTheNextAttemptDropItsOwnTray) {
    enter(5);
    while (board()->isStartAnimationRunning()) step(1.0 / 60);
    step(0.1);  // the tray is half-way down
    ASSERT_EQ(play()->state(), GamePlayLayerStateStarting);
    play()->btnExitSelected();

    enter(5);
    const fe::Point above = tray()->getPosition();
    step(0.5);
    // The old drop would have brought the tray down and started play during the drop-in.
    EXPECT_TRUE(board()->isStartAnimationRunning());
    EXPECT_EQ(play()->state(), GamePlayLayerStateStarting);
    EXPECT_EQ(tray()->getPosition(), above);
    step(10);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
}

TEST_F(PlayScreenReplay, ALevelLeftWhileABoosterWasStartingRunsNoEffectInTheNextAttempt) {
    enterAndWaitForPlay(5);
    auto shuffle = fe::test::createModel<ItemModel>(3, ElementTypeItem);
    play()->useItem(shuffle);
    play()->btnExitSelected();
    const size_t partsOfTheScreen = play()->getChildren().size();

    enterAndWaitForPlay(5);
    EXPECT_EQ(play()->getChildren().size(), partsOfTheScreen);
    EXPECT_TRUE(board()->isTouchEnabled());
}

TEST_F(PlayScreenReplay, AHundredAttemptsInARowLeaveMemoryFlat) {
    // What stays alive between attempts varies with the deal (the last attempt's board
    // and tray are emptied when the next one starts) and with the map's clouds and popup
    // sparkles, which come and go; the least of a stretch of attempts is what is always
    // held, and a leak of even one object an attempt would lift the later stretch's least
    // far above the earlier one's.
    std::vector<int64_t> live;
    for (int i = 0; i < 100; ++i) {
        enterAndWaitForPlay(5);
        tap(screenPointOf(board()->visibleNodes().at(0)));
        step(0.5);
        play()->btnExitSelected();
        step(5);
        events.clear();
        live.push_back(fe::Ref::liveCount());
    }
    const int64_t early = *std::min_element(live.begin() + 5, live.begin() + 50);
    const int64_t late = *std::min_element(live.begin() + 50, live.end());
    EXPECT_LE(late, early + 10) << "early " << early << ", late " << late;
    EXPECT_EQ(game()->playCount(), 100);
}

// The corner menu over a level: it comes with the tray, its exit leaves the level in any
// state, its help opens the pages over the running level, and while the pages are up no
// touch reaches the board.
#include "BaseButton.h"
#include "GameOverPopupLayer.h"
#include "GamePlayLayerTestSupport.h"
#include "HelpLayer.h"
#include "SettingLayer.h"

using playtest::PlayScreenTest;

namespace {

class PlayScreenMenu : public PlayScreenTest {
protected:
    SettingLayer* menu() const { return play()->settingLayer(); }
    // Opens the corner panel and taps one of its buttons, as a player does.
    void openThenTap(BaseButton* (SettingLayer::*button)() const) {
        step(0.5);  // the settings button takes no touch while it pops in
        tap(centre(menu()->getSettingButton()));
        step(1);
        tap(centre((menu()->*button)()));
        step(0.1);
    }
    HelpLayer* help() const {
        for (fe::Node* child : play()->getChildren())
            if (auto* h = dynamic_cast<HelpLayer*>(child)) return h;
        return nullptr;
    }
};

TEST_F(PlayScreenMenu, TheMenuStandsInTheCornerAndComesWithTheTray) {
    SettingLayer* corner = menu();
    EXPECT_EQ(corner->getParent(), play());
    EXPECT_EQ(corner->getAnchorPoint(), fe::Point(0, 0));
    EXPECT_EQ(corner->getPosition(), fe::Point(0, 0));
    EXPECT_EQ(corner->getDelegate(), play());
    EXPECT_FALSE(corner->isNeedOtherButtons());
    // Drawn above the rest of the screen: added last.
    EXPECT_EQ(play()->getChildren().back(), corner);
    enter(5);
    EXPECT_FALSE(corner->isVisible());
    while (board()->isStartAnimationRunning()) step(1.0 / 60);
    EXPECT_TRUE(corner->isVisible());
}

TEST_F(PlayScreenMenu, ItsExitLeavesTheLevelAsLostWithTheQuitText) {
    enterAndWaitForPlay(5);
    tap(screenPointOf(board()->visibleNodes().at(0)));
    step(1);
    forgetWhatHappened();
    openThenTap(&SettingLayer::getExitButton);
    EXPECT_EQ(play()->state(), GamePlayLayerStateLost);
    EXPECT_FALSE(onStage(play()));
    EXPECT_EQ(game()->playCount(), 1);
    auto finish = analytics("usage").back();
    EXPECT_EQ(finish["args"]["params"]["success"], "false");
    // The next level starts with the menu closed and out of sight until the tray is in.
    enter(6);
    EXPECT_FALSE(menu()->isVisible());
    step(10);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    EXPECT_TRUE(menu()->isVisible());
}

TEST_F(PlayScreenMenu, ItsExitAlsoLeavesALevelWhoseOfferIsUp) {
    std::vector<GemNode*> picks = enterADealThatCanFillTheTray(8);
    ASSERT_EQ(picks.size(), 7u);
    tapInTurn(picks, 1.0);
    step(1);
    ASSERT_EQ(play()->gameOverPopup()->getParent(), play());
    // The offer takes every touch: the menu's button is not heard.
    tap(centre(menu()->getSettingButton()));
    step(1);
    EXPECT_FALSE(menu()->isShow());
    // The menu's own choice still ends the level, as from any state.
    play()->btnExitSelected();
    EXPECT_EQ(play()->state(), GamePlayLayerStateLost);
    enterAndWaitForPlay(8);
    EXPECT_EQ(play()->gameOverPopup()->getParent(), nullptr);
}

TEST_F(PlayScreenMenu, HelpOpensThePagesOverTheRunningLevelAndTheyTakeEveryTouch) {
    enterAndWaitForPlay(5);
    openThenTap(&SettingLayer::getHelpButton);
    HelpLayer* pages = help();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getLocalZOrder(), 10);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    step(1);
    EXPECT_FALSE(menu()->isShow());
    const size_t before = board()->visibleNodes().size();
    tap(screenPointOf(board()->visibleNodes().at(0)));
    step(0.5);
    EXPECT_EQ(board()->visibleNodes().size(), before);
    EXPECT_TRUE(tray()->ownedGems().empty());
    // Closed, they give the board back.
    tap(centre(pages->getCloseButton()));
    step(1);
    EXPECT_EQ(help(), nullptr);
    tap(screenPointOf(board()->visibleNodes().at(0)));
    EXPECT_EQ(tray()->ownedGems().size(), 1u);
}

}  // namespace

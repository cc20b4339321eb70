// The toolbox headless: which icons the level opens, what each shows, and what a real tap
// on an icon does (use, offer a pack, or shake when there is nothing to act on).
#include "ToolsStage.h"

namespace toolstest {
namespace {

using Toolbox = ToolsStage;

// These are icon positions, counted from 0, as tapIcon and icon take them. The booster ids taken
// by setCount and count, and recorded in play->used and play->offered, are one higher: the laser
// is icon 1 but id 2.
constexpr int kCannon = 0, kLaser = 1, kShuffle = 2;

TEST_F(Toolbox, BuildsHiddenWithThreeIconsInARow) {
    fe::RefPtr<GameToolsLayer> fresh = GameToolsLayer::create();
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(fresh->getContentSize(), fe::Size(380, 120));
    EXPECT_EQ(fresh->menu()->getLocalZOrder(), 10);
    EXPECT_EQ(fresh->menu()->getPosition(), fe::Point(0, 0));
    for (int i = 0; i < 3; ++i) {
        ItemIconLayer* icon = fresh->icon(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(icon->getParent(), fresh->menu());
        EXPECT_EQ(icon->getPosition(), fe::Point(50 + 130.0f * i, 60));
        EXPECT_EQ(icon->getLocalZOrder(), -(i + 1));
        EXPECT_EQ(icon->getContentSize(), fe::Size(96, 96));
        EXPECT_EQ(icon->resource()->eid(), i + 1);
        EXPECT_EQ(showing(icon, "item-icon-" + std::to_string(i + 1) + ".png"), 1);
        // The plus mark and the count label share one spot, so an icon must show only one of them
        // at a time.
        EXPECT_EQ(icon->plusMark()->getPosition(), fe::Point(8, 78));
        EXPECT_EQ(icon->countLabel()->getPosition(), fe::Point(8, 78));
        EXPECT_EQ(icon->countLabel()->getFontName(), "AvenirNext-Heavy");
        EXPECT_EQ(icon->labelBackground()->getParent(), icon->countLabel());
        EXPECT_EQ(icon->labelBackground()->getPosition(), fe::Point(20, 21));
        // A new player holds two of each.
        EXPECT_EQ(icon->countLabel()->getString(), "2");
        EXPECT_TRUE(icon->isEnabled());
    }
    // Hidden, it takes no tap.
    scene->addChild(fresh);
    // With the play layer attached, a tap that got through would be recorded in play->used.
    fresh->setGameLayer(play);
    // The shuffle is the icon to try here: on this empty board the other two would only shake, and
    // play->used would stay empty even if the tap had landed.
    tap(centre(fresh->icon(kShuffle)));
    EXPECT_TRUE(play->used.empty());
}

TEST_F(Toolbox, TheLevelOpensTheLaserAtEightAndTheShuffleAtTwelve) {
    struct Case {
        int level;
        bool laser, shuffle;
    };
    // The cases stand on both sides of each threshold: 7 and 8 for the laser, 11 and 12 for the
    // shuffle. The cannon is open in all of them.
    for (Case c : {Case{4, false, false}, Case{7, false, false}, Case{8, true, false},
                   Case{11, true, false}, Case{12, true, true}}) {
        SCOPED_TRACE(c.level);
        tools->setLevelIndex(c.level);
        const bool open[3] = {true, c.laser, c.shuffle};
        for (int i = 0; i < 3; ++i) {
            ItemIconLayer* icon = tools->icon(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(icon->isEnabled(), open[i]);
            const unsigned char shade = open[i] ? 255 : 166;
            EXPECT_EQ(icon->picture()->getDisplayedColor(), fe::Color3B(shade, shade, shade));
            // A greyed icon shows neither count nor plus mark.
            const unsigned char seen = open[i] ? 255 : 0;
            // Greying works through opacity, while the stock decides which of label and plus mark
            // is visible. On an open icon both are therefore opaque, although one of them is
            // hidden.
            EXPECT_EQ(icon->countLabel()->getOpacity(), seen);
            EXPECT_EQ(icon->labelBackground()->getOpacity(), seen);
            EXPECT_EQ(icon->plusMark()->getOpacity(), seen);
        }
    }
    // A greyed icon takes no tap.
    tools->setLevelIndex(4);
    tapIcon(kShuffle);
    tapIcon(kLaser);
    EXPECT_TRUE(play->used.empty());
    EXPECT_TRUE(play->offered.empty());
}

TEST_F(Toolbox, EachIconShowsItsCountOrThePlusMark) {
    struct Case {
        int count;
        bool plus;
        std::string label;
    };
    for (Case c : {Case{0, true, ""}, Case{1, false, "1"}, Case{12, false, "12"}}) {
        SCOPED_TRACE(c.count);
        for (int eid = 1; eid <= 3; ++eid) setCount(eid, c.count);
        for (int i = 0; i < 3; ++i) {
            ItemIconLayer* icon = tools->icon(i);
            EXPECT_EQ(icon->plusMark()->isVisible(), c.plus);
            EXPECT_EQ(icon->countLabel()->isVisible(), !c.plus);
            if (!c.plus) {
                EXPECT_EQ(icon->countLabel()->getString(), c.label);
            }
        }
    }
}

// Stock is checked before targets, so an empty stock leads to the offer and never to the shake.
TEST_F(Toolbox, ATapWithNoneLeftOffersThePackFirstWhateverTheBoardHolds) {
    // Empty board and empty tray: with stock, cannon and laser would only shake.
    for (int i = 0; i < 3; ++i) {
        setCount(i + 1, 0);
        tapIcon(i);
    }
    EXPECT_EQ(play->offered, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(play->used.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tools->icon(i)->getActionByTag(ItemIconLayer::kShakeActionTag), nullptr);
}

TEST_F(Toolbox, ABoosterWithNothingToActOnShakesAndNothingIsUsed) {
    // Level 2: six gems, every colour twice; the tray is empty.
    playReady(2);
    // No colour reaches three, so the cannon has no target, and the laser has no tray gem to take
    // its colour from.
    paint({1, 1, 2, 2, 3, 3});
    for (int i : {kCannon, kLaser}) {
        SCOPED_TRACE(i);
        ItemIconLayer* icon = tools->icon(i);
        tapIcon(i);
        ASSERT_NE(icon->getActionByTag(ItemIconLayer::kShakeActionTag), nullptr);
        struct Pose {
            double at;
            float rotation;
        };
        double now = 0;
        // Times count from the tap, and each step covers only the difference: the pose at 0.2 is
        // reached by stepping 0.1 from the one at 0.1. The swings widen from 4 to 6 degrees, then
        // narrow again before the icon stands upright at 0.5 s.
        for (Pose p : {Pose{1.0 / 30, -4}, Pose{0.1, 4}, Pose{0.2, -6}, Pose{0.3, 6},
                       Pose{0.3 + 1.0 / 15, -4}, Pose{0.3 + 2.0 / 15, 4}, Pose{0.5, 0}}) {
            step(p.at - now);
            now = p.at;
            EXPECT_NEAR(icon->getRotation(), p.rotation, 0.05f) << "at " << p.at;
        }
        EXPECT_EQ(icon->getActionByTag(ItemIconLayer::kShakeActionTag), nullptr);
    }
    EXPECT_TRUE(play->used.empty());
    EXPECT_TRUE(play->offered.empty());
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(boardColours(), (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(Toolbox, AShakeTappedAgainStartsOverFromUpright) {
    tapIcon(kCannon);
    step(0.25);
    ItemIconLayer* icon = tools->icon(kCannon);
    ASSERT_NE(icon->getRotation(), 0);
    tapIcon(kCannon);
    // The angle is read before any further step, so the second tap itself must set the icon
    // upright, not the first frame of the new shake.
    EXPECT_EQ(icon->getRotation(), 0);
    step(1.0 / 30);
    EXPECT_NEAR(icon->getRotation(), -4, 0.05f);
    // If the first shake were still running beside the second, there would be three actions here.
    EXPECT_EQ(icon->getNumberOfRunningActions(), 2u);  // the shake, and the selection scale
}

TEST_F(Toolbox, EachBoosterIsUsedWhenItHasSomethingToActOn) {
    playReady(2);
    paint({1, 1, 1, 2, 2, 2});
    // The laser needs a gem on the tray. The board holds none of colour 4, yet the laser is still
    // used and completes.
    toTray(4);
    tapIcon(kCannon);
    // The toolbox is off while an effect runs, so each use must finish before the next tap. Three
    // seconds is enough: the cannon completes after about 2.1 s and the laser after about 2.54 s.
    step(3);
    tapIcon(kLaser);
    step(3);
    tapIcon(kShuffle);
    step(3);
    EXPECT_EQ(play->used, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(play->completions, 3);
    for (int eid = 1; eid <= 3; ++eid) EXPECT_EQ(count(eid), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tools->icon(i)->countLabel()->getString(), "1");
    // The shuffle needs nothing: on an empty board and tray it is still used.
    board->clear();
    tray->clear();
    tapIcon(kShuffle);
    step(3);
    EXPECT_EQ(play->used.back(), 3);
    // Two in stock, less the two shuffles used in this test.
    EXPECT_EQ(count(3), 0);
    EXPECT_TRUE(tools->icon(kShuffle)->plusMark()->isVisible());
}

TEST_F(Toolbox, ADisabledToolboxIgnoresTaps) {
    playReady(2);
    paint({1, 1, 1, 2, 2, 2});
    tools->setEnable(false);
    for (int i = 0; i < 3; ++i) tapIcon(i);
    // The taps above had stock and could have led to a use; with none left, this one could only
    // lead to an offer. The disabled toolbox must block both.
    setCount(1, 0);
    tapIcon(kCannon);
    EXPECT_TRUE(play->used.empty());
    EXPECT_TRUE(play->offered.empty());
    tools->setEnable(true);
    // The same tap now brings the offer, which shows that only the disabled state held it back.
    tapIcon(kCannon);
    EXPECT_EQ(play->offered, (std::vector<int>{1}));
}

TEST_F(Toolbox, APressGrowsTheIconAndLettingGoOrSlidingOffShrinksIt) {
    ItemIconLayer* icon = tools->icon(kShuffle);
    touches().handleTouchBegan(1, centre(icon));
    // Growth from 1 to 1.2 takes 0.1 s, so 0.05 s is halfway, at 1.1. The next step runs past the
    // end to show that the scale stays there.
    step(0.05);
    EXPECT_NEAR(icon->getScale(), 1.1f, 0.01f);
    step(0.1);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.2f);
    touches().handleTouchMoved(1, centre(icon) + fe::Point(0, 200));
    step(0.05);
    EXPECT_NEAR(icon->getScale(), 1.1f, 0.01f);
    step(0.1);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);
    // Letting go away from the icon must not count as a tap. The shuffle would have been used even
    // on this empty board.
    touches().handleTouchEnded(1, centre(icon) + fe::Point(0, 200));
    EXPECT_TRUE(play->used.empty());
}

TEST_F(Toolbox, ReloadingOneBoosterShowsItsNewCountWithAPulse) {
    ResourceInfo* info = GameScene::currentPlayer()->getResourceInfo();
    // Adding to the player's stock directly leaves the icons as they were. Both boosters go from 2
    // to 6, so the shuffle still showing 2 proves that reloadItem touches one icon only.
    info->addResource(2, 4);
    info->addResource(3, 4);
    fe::RefPtr<ItemModel> laser = tools->icon(kLaser)->resource()->itemModel();
    tools->reloadItem(laser);
    EXPECT_EQ(tools->icon(kLaser)->countLabel()->getString(), "6");
    EXPECT_EQ(tools->icon(kShuffle)->countLabel()->getString(), "2");  // not reloaded
    // The pulse peaks at 0.15 s and is back to normal size at 0.3 s.
    step(0.15);
    EXPECT_FLOAT_EQ(tools->icon(kLaser)->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(tools->icon(kShuffle)->getScale(), 1.0f);
    step(0.15);
    EXPECT_FLOAT_EQ(tools->icon(kLaser)->getScale(), 1.0f);
    tools->reloadItems();
    EXPECT_EQ(tools->icon(kShuffle)->countLabel()->getString(), "6");
    // Reloading all the icons updates the numbers without a pulse.
    EXPECT_EQ(tools->icon(kShuffle)->getNumberOfRunningActions(), 0u);
}

TEST_F(Toolbox, BoostersWonOnTheMapShowWhenThePlayScreenComesBack) {
    setCount(1, 0);
    setCount(3, 2);
    // Off stage the way the game scene leaves a level; the lucky wheel then credits boosters.
    scene->removeChild(play, false);
    ResourceInfo* info = GameScene::currentPlayer()->getResourceInfo();
    // The stock changes while the play layer is out of the scene, and nothing here calls a reload.
    // Adding the layer back must refresh the icons by itself: 0 + 2 shows 2, and 2 + 3 shows 5.
    info->addResource(1, 2);
    info->addResource(3, 3);
    scene->addChild(play);
    EXPECT_FALSE(tools->icon(kCannon)->plusMark()->isVisible());
    EXPECT_TRUE(tools->icon(kCannon)->countLabel()->isVisible());
    EXPECT_EQ(tools->icon(kCannon)->countLabel()->getString(), "2");
    EXPECT_EQ(tools->icon(kShuffle)->countLabel()->getString(), "5");
    // Spent on the map's side too: the icon offers a pack again.
    scene->removeChild(play, false);
    // This takes the cannon from 2 back to 0, so the return must also switch from the label to the
    // plus mark.
    info->addResource(1, -2);
    scene->addChild(play);
    EXPECT_TRUE(tools->icon(kCannon)->plusMark()->isVisible());
    EXPECT_FALSE(tools->icon(kCannon)->countLabel()->isVisible());
}

}  // namespace
}  // namespace toolstest

// The play screen as a level starts: its parts and where they stand, the drop-in that
// leads into play, a pick handed from the board to the tray, the points flown to the panel.
#include "GamePlayLayerTestSupport.h"
#include "ItemModel.h"
#include "Sprite.h"

#include <cmath>

using playtest::PlayScreenTest;

namespace {

// Compares each axis to within a hundredth of a unit, since points converted between nodes or
// moved frame by frame carry float rounding; `what` names the check that failed.
void expectNear(fe::Point actual, fe::Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

TEST_F(PlayScreenTest, TheScreenHoldsBackgroundBoardTrayAndPanelWhereTheyBelong) {
    GamePlayLayer* screen = play();
    const fe::Size size = fe::Director::getInstance().getVisibleSize();
    EXPECT_EQ(screen->getContentSize(), size);
    EXPECT_TRUE(screen->isKeypadEnabled());

    const auto& children = screen->getChildren();
    // Has to be an assert: the at() calls below need four children. More may follow, as the corner
    // menu does.
    ASSERT_GE(children.size(), 4u);
    EXPECT_EQ(children.at(0), screen->background());
    EXPECT_EQ(children.at(1), board());
    EXPECT_EQ(children.at(2), tray());
    EXPECT_EQ(children.at(3), panel());

    struct Placement {
        fe::Node* node;
        fe::Point anchor;
        fe::Point position;
    };
    const float w = size.width, h = size.height;
    // Each position is where the anchor lands, so the two must be read together. The tray hangs
    // from the middle of its top edge: on a screen 1136 high that edge lies at 1136 - 12 = 1124.
    // The panel's upper left corner sits in the screen's.
    for (const Placement& p : {Placement{screen->background(), {0.5f, 0.5f}, {w / 2, h / 2}},
                               Placement{board(), {0.5f, 0.5f}, {w / 2, h / 2}},
                               Placement{tray(), {0.5f, 1.0f}, {w / 2, h - 12}},
                               Placement{panel(), {0.0f, 1.0f}, {0, h}}}) {
        EXPECT_EQ(p.node->getAnchorPoint(), p.anchor) << p.node->getClassName();
        EXPECT_EQ(p.node->getPosition(), p.position) << p.node->getClassName();
        EXPECT_FALSE(p.node->isIgnoreAnchorPointForPosition()) << p.node->getClassName();
        // With equal z-orders the order of adding decides what is drawn on top, which is why the
        // child indices above matter.
        EXPECT_EQ(p.node->getLocalZOrder(), 0) << p.node->getClassName();
    }
    EXPECT_FLOAT_EQ(screen->background()->getRotation(), 90);
    EXPECT_EQ(tray()->capacity(), 7u);
}

TEST_F(PlayScreenTest, StartingShowsTheBackgroundDropsTheBoardAndHoldsTheTrayAboveTheScreen) {
    enter(5);
    GamePlayLayer* screen = play();
    EXPECT_TRUE(onStage(screen));
    EXPECT_EQ(screen->state(), GamePlayLayerStateStarting);
    fe::Sprite* background = screen->background();
    ASSERT_NE(background->getTexture(), nullptr);
    EXPECT_NE(background->getTexture()->getPath().find("game/background/bg-1.pvr"),
              std::string::npos)
        << background->getTexture()->getPath();
    // A rect smaller than the texture would show only a piece of the picture.
    EXPECT_EQ(background->getTextureRect(),
              fe::Rect(fe::Point(), background->getTexture()->getContentSize()));
    const fe::Size size = screen->getContentSize();
    // The tray is anchored at its top edge, so one tray height above the screen puts its bottom
    // edge exactly on the screen's top: with a height of 1136 and a tray of 100, it spans 1136 to
    // 1236, wholly out of sight.
    EXPECT_EQ(tray()->getPosition(),
              fe::Point(size.width / 2, size.height + tray()->getContentSize().height));
    // Touch is already on while the board drops in, so this flag doesn't tell that play has begun;
    // the state does.
    EXPECT_TRUE(board()->isTouchEnabled());
    EXPECT_TRUE(board()->isStartAnimationRunning());
    EXPECT_EQ(board()->getLevel()->eid(), 5);
    LevelModel* level = record(5)->levelModel();
    // The panel's first two stars stand at the level's first two targets on the bar.
    EXPECT_EQ(panel()->star(0)->getPosition(), panel()->getTargetPosition(level->targetScore(0)));
    EXPECT_EQ(panel()->star(1)->getPosition(), panel()->getTargetPosition(level->targetScore(1)));
    EXPECT_EQ(panel()->getTargetPosition(level->targetScore(2)), panel()->star(2)->getPosition());
}

TEST_F(PlayScreenTest, TheTrayDropsInAFifthOfASecondAfterTheBoardWithStoneThenGo) {
    enter(5);
    double t = 0;
    // Single frames stop the loop right at the end of the drop-in, before the tray has come down.
    // The 20 second cap turns an animation that never ends into a failure of the assert below.
    while (board()->isStartAnimationRunning() && t < 20) {
        step(1.0 / 60);
        t += 1.0 / 60;
    }
    ASSERT_FALSE(board()->isStartAnimationRunning());
    std::vector<std::string> sounds = effectsPlayed();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "audio/stone.wav");
    EXPECT_EQ(play()->state(), GamePlayLayerStateStarting);

    double dropped = 0;
    while (play()->state() != GamePlayLayerStatePlaying && dropped < 1) {
        step(1.0 / 60);
        dropped += 1.0 / 60;
    }
    // The loop counts whole frames: 0.2 s is 12 of them, and one either way (11 to 13) passes. The
    // 1e-9 absorbs the rounding of the summed sixtieths.
    EXPECT_NEAR(dropped, 0.2, 1.0 / 60 + 1e-9);
    // The stone sound was in the earlier read and must not turn up again; go alone belongs to the
    // drop.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"audio/go.mp3"});
    const fe::Size size = play()->getContentSize();
    expectNear(tray()->getPosition(), fe::Point(size.width / 2, size.height - 12), "tray home");
}

TEST_F(PlayScreenTest, APickedGemLeavesTheBoardWhereItStoodOnScreenAndFliesIntoTheTray) {
    enterAndWaitForPlay(5);
    GemNode* gem = board()->visibleNodes().at(0);
    // Taken before the tap, while the gem's position is still relative to the board.
    const fe::Point onScreen = board()->convertToWorldSpace(gem->getPosition());
    tap(screenPointOf(gem));
    EXPECT_EQ(gem->getParent(), tray());
    // The new parent has its own origin, so the gem's position must be rewritten for it to stay
    // put on screen. No time is stepped after the tap, so the flight can't blur the comparison.
    expectNear(tray()->convertToWorldSpace(gem->getPosition()), onScreen, "hand-over");
    EXPECT_TRUE(tray()->gems().contains(gem));
    EXPECT_FALSE(board()->visibleNodes().contains(gem));
    EXPECT_TRUE(board()->isTouchEnabled());
}

TEST_F(PlayScreenTest, APointsTrailStartsOnTheTrayWhereTheTripleVanished) {
    enterAndWaitForPlay(5);
    const fe::Point inTray(120, 40);
    // Called directly with a point in the tray's own coordinates, so no three gems have to be
    // matched first.
    play()->clearupGems(30, inTray);
    fe::Node* trail = panel()->getChildByTag(GameScoreLayer::kScoreParticleTag);
    ASSERT_NE(trail, nullptr);
    // The trail is the panel's child and the point is the tray's, so the two can be compared only
    // in world space.
    expectNear(panel()->convertToWorldSpace(trail->getPosition()),
               tray()->convertToWorldSpace(inTray), "trail start");
    // Leaves the trail time to arrive before the score is read.
    step(3);
    EXPECT_EQ(panel()->currentScore(), 30);
}

TEST_F(PlayScreenTest, TheBackKeyDuringPlayDoesNothing) {
    enterAndWaitForPlay(5);
    // Drops what entering the level recorded, so that a host message found below could come only
    // from the key.
    forgetWhatHappened();
    touches().handleBackKey();
    step(0.5);
    EXPECT_EQ(play()->state(), GamePlayLayerStatePlaying);
    EXPECT_TRUE(onStage(play()));
    EXPECT_TRUE(hostMessages().empty());
}

TEST_F(PlayScreenTest, ABoosterKeepsTheComboGoingAndTakesOneFromTheInventory) {
    enterAndWaitForPlay(5);
    ResourceInfo* inventory = player()->getResourceInfo();
    const int cannons = inventory->getResource(1)->count();
    // Starting from a combo of 2 makes the 3 below the booster's doing.
    tray()->setComboCount(2);
    auto cannon = fe::test::createModel<ItemModel>(1, ElementTypeItem);
    forgetWhatHappened();
    play()->useItem(cannon);
    // No time is stepped between useItem and these checks: the combo, the touch lock, the
    // inventory and the report must all change within the call.
    EXPECT_EQ(tray()->getLastClearTime(), 3.4028234663852886e38);
    EXPECT_EQ(tray()->getComboCount(), 3);
    EXPECT_EQ(play()->itemInUse(), cannon.get());
    EXPECT_FALSE(board()->isTouchEnabled());
    // Compared with the count read beforehand, so the test doesn't depend on how many cannons a
    // new player owns.
    EXPECT_EQ(inventory->getResource(1)->count(), cannons - 1);
    auto calls = analytics("game");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "onItemUse");
    EXPECT_EQ(calls[0]["args"]["item"], cannon->name());
    EXPECT_EQ(calls[0]["args"]["count"], 1);
}

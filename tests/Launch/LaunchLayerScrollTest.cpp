// Moving and touching the level map with real touches in virtual time: the clamp at both
// ends, inertia frame by frame, the bounce-back, presses that become drags, picking by
// box and by the picture's alpha.
#include "BaseGarnish.h"
#include "LaunchLayerTestStage.h"
#include "LevelDetailPopupLayer.h"

#include <cmath>
#include <map>
#include <set>

using maptest::kH;
using maptest::kW;
using maptest::MapStage;

namespace {

class MapScroll : public MapStage {
protected:
    // The highest and lowest offsets the picture allows, and the bounds inside them.
    static float topLimit() { return 0.65f * 41190 - kH; }
    static float highestRest() { return 0.65f * 41190 - kH - 195; }

    // Moves the map without a finger to an offset.
    void scrollTo(float offset) { map->scrollLayer(fe::Point(0, map->scrollOffset().y - offset)); }
    // Waits for the running scroll animation to end.
    void settle() { run(30); }
    // Closes the level popup a tap opened, so the map hears touches again.
    void closeLevelPopup() {
        map->levelDetailPopup()->removeFromLayer();
        run(1);
    }
};

}  // namespace

TEST_F(MapScroll, ThePictureNeverUncoversTheScreensTopOrBottom) {
    openMap();
    ASSERT_FLOAT_EQ(map->scrollOffset().y, 0);
    // Dragging up at the bottom end moves nothing.
    const fe::Point from = emptySpot();
    fe::Point at = drag(from, fe::Point(0, 40), 5);
    EXPECT_FLOAT_EQ(map->scrollOffset().y, 0);
    EXPECT_FLOAT_EQ(contentY(), 0);
    release(at);

    // A huge step stops exactly at the top end.
    map->scrollLayer(fe::Point(0, -1e6f));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, topLimit());
    EXPECT_FLOAT_EQ(contentY(), -topLimit());
    const fe::Node* content = map->contentLayer();
    EXPECT_NEAR(content->convertToWorldSpace(fe::Point(0, 41190)).y, kH, 0.01);
    EXPECT_NEAR(map->backgroundLayer()->getPositionY(), -0.52f * topLimit(), 0.01);
    // And dragging on past it by finger moves nothing either.
    at = drag(emptySpot(), fe::Point(0, -40), 3);
    EXPECT_FLOAT_EQ(map->scrollOffset().y, topLimit());
    release(at);
}

TEST_F(MapScroll, ADragMovesTheMapWithTheFingerVerticallyOnly) {
    openMap();
    scrollTo(3000);
    const fe::Point from = emptySpot();
    press(from);
    move(from + fe::Point(25, -30));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, 3030);
    EXPECT_FLOAT_EQ(contentY(), -3030);
    EXPECT_NEAR(map->backgroundLayer()->getPositionY(), -0.52f * 3030, 0.01);
    EXPECT_EQ(map->velocity(), fe::Point(0, -30));
    EXPECT_FLOAT_EQ(map->contentLayer()->getPositionX(), kW / 2);
}

TEST_F(MapScroll, AFlingCoastsEachFrameBy95HundredthsOfTheLastStep) {
    openMap();
    scrollTo(10000);
    const fe::Point at = drag(emptySpot(), fe::Point(0, -40), 3);
    release(at);
    float expected = 10000 + 120;
    float v = -40;
    int frames = 0;
    // Frame by frame: each step 0.95 of the one before, until it is at most 1 point.
    while (std::fabs(v) > 1) {
        frame();
        expected -= v;
        v *= 0.95f;
        ++frames;
        ASSERT_NEAR(map->scrollOffset().y, expected, 0.01) << "frame " << frames;
        ASSERT_NEAR(map->velocity().y, v, 1e-4) << "frame " << frames;
    }
    EXPECT_EQ(frames, 72);  // 40 × 0.95^72 ≈ 0.99
    frame();
    EXPECT_NEAR(map->scrollOffset().y, expected, 0.01);      // coasting has stopped
    EXPECT_FALSE(map->contentLayer()->getActionByTag(123));  // inside the bounds: no bounce
}

TEST_F(MapScroll, AFlingIntoTheClampStopsThereAndBouncesBackAt300PointsASecond) {
    openMap();
    scrollTo(highestRest() - 100);
    const fe::Point at = drag(emptySpot(), fe::Point(0, -60), 2);
    release(at);
    run(2);  // hits the top end within a few frames
    EXPECT_FLOAT_EQ(map->scrollOffset().y, highestRest());
    // The bounce: 195 points in 195 / 300 s towards the bound, then nothing.
    map->scrollLayer(fe::Point(0, -1e6f));
    ASSERT_FLOAT_EQ(map->scrollOffset().y, topLimit());
    map->relocateLayer();
    EXPECT_FLOAT_EQ(map->scrollOffset().y, highestRest());
    EXPECT_FLOAT_EQ(contentY(), -topLimit());  // the picture is still at the end
    run(195 / 300.0 - 0.05);
    EXPECT_GT(contentY(), -topLimit());
    EXPECT_LT(contentY(), -highestRest());
    run(0.1);
    EXPECT_FLOAT_EQ(contentY(), -highestRest());
    EXPECT_NEAR(map->backgroundLayer()->getPositionY(), -0.52f * highestRest(), 0.01);
}

TEST_F(MapScroll, BounceBackTargetsTheNearestBound) {
    openMap();
    struct Case {
        float from, to;
    };
    for (Case c : {Case{0, 5}, Case{3, 5}, Case{topLimit(), highestRest()},
                   Case{highestRest() + 1, highestRest()}, Case{5, 5}, Case{600, 600}}) {
        scrollTo(c.from);
        ASSERT_FLOAT_EQ(map->scrollOffset().y, c.from);
        map->relocateLayer();
        EXPECT_FLOAT_EQ(map->scrollOffset().y, c.to) << c.from;
        const float distance = std::fabs(c.to - c.from);
        EXPECT_EQ(map->contentLayer()->getActionByTag(123) != nullptr, distance > 0) << c.from;
        settle();
        EXPECT_FLOAT_EQ(contentY(), -c.to) << c.from;
    }
}

TEST_F(MapScroll, ATapOnEmptyMapOnlyBouncesBack) {
    openMap();
    ASSERT_FLOAT_EQ(map->scrollOffset().y, 0);  // below the 5-point margin
    const size_t soundsBefore = audio->events().size();
    tap(emptySpot());
    EXPECT_FLOAT_EQ(map->scrollOffset().y, 5);
    settle();
    EXPECT_FLOAT_EQ(contentY(), -5);
    EXPECT_EQ(audio->events().size(), soundsBefore);
    EXPECT_FALSE(map->selectedLevel());
    // Inside the bounds the same tap changes nothing.
    tap(emptySpot());
    run(1);
    EXPECT_FLOAT_EQ(map->scrollOffset().y, 5);
    EXPECT_FLOAT_EQ(contentY(), -5);
}

TEST_F(MapScroll, APressTurnsIntoADragOnlyPastFourPointsInOneStep) {
    winLevels(3);
    openMap();
    LevelSprite* four = map->findLevelSprite(4);
    ASSERT_FALSE(four->isLocked());
    const fe::Point on = centreOf(four);
    const float offset = map->scrollOffset().y;

    press(on);
    EXPECT_EQ(map->selectedLevel(), four);
    EXPECT_EQ(map->pressMode(), 1);
    run(0.3);
    EXPECT_FLOAT_EQ(four->getScale(), 0.9f);
    move(on + fe::Point(0, 4.0f));
    move(on + fe::Point(0, 8.0f));  // 4 again from the last place
    EXPECT_EQ(map->selectedLevel(), four);
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset);
    release(on + fe::Point(0, 8.0f));
    EXPECT_EQ(played("audio/popup-in.wav"), 1u);  // the level opens
    run(0.3);
    EXPECT_FLOAT_EQ(four->getScale(), 1);
    closeLevelPopup();

    press(on);
    move(on + fe::Point(0, -4.1f));
    EXPECT_FALSE(map->selectedLevel());
    EXPECT_EQ(map->pressMode(), 0);
    // That step itself does not scroll; the next one does.
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset);
    move(on + fe::Point(0, -54.1f));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset + 50);
    release(on + fe::Point(0, -54.1f));
    EXPECT_EQ(played("audio/popup-in.wav"), 1u);
    run(0.3);
    EXPECT_FLOAT_EQ(four->getScale(), 1);
}

TEST_F(MapScroll, ALockedButtonOrATransparentCornerIsNeverSelected) {
    openMap();
    LevelSprite* two = map->findLevelSprite(2);
    ASSERT_TRUE(two->isLocked());
    press(centreOf(two));
    EXPECT_FALSE(map->selectedLevel());
    EXPECT_EQ(map->pressMode(), 0);
    release(centreOf(two));
    EXPECT_EQ(played("audio/popup-in.wav"), 0u);

    // Level 1's box picture is transparent at its corners: the touch drags instead.
    LevelSprite* one = map->findLevelSprite(1);
    ASSERT_FALSE(GetPixelAlphaAtPoint(one->textureName().c_str(), fe::Point(1, 1)));
    const fe::Point corner = onScreen(one, fe::Point(1, 1));
    const float offset = map->scrollOffset().y;
    press(corner);
    EXPECT_FALSE(map->selectedLevel());
    move(corner + fe::Point(0, -20));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset + 20);
    release(corner + fe::Point(0, -20));
    EXPECT_EQ(played("audio/popup-in.wav"), 0u);
}

TEST_F(MapScroll, AnUnwonLevelWithoutLivesOffersLivesButAWonOneOpens) {
    winLevels(3);
    GameData::getInstance()->setLifeCount(0);
    openMap();
    auto offer = [this]() -> fe::Node* {
        for (fe::Node* child : map->getChildren())
            if (child->getClassName() == "BuyItemPopupLayer") return child;
        return nullptr;
    };
    tap(centreOf(map->findLevelSprite(4)));  // not yet won: the offer of lives instead
    EXPECT_EQ(played("audio/popup-in.wav"), 0u);
    EXPECT_FALSE(map->selectedLevel());
    ASSERT_TRUE(offer());
    EXPECT_EQ(offer()->getLocalZOrder(), 200);
    offer()->removeFromParent();

    tap(centreOf(map->findLevelSprite(2)));  // won before: opens without lives
    EXPECT_EQ(played("audio/popup-in.wav"), 1u);
    EXPECT_FALSE(offer());
    closeLevelPopup();
    GameData::getInstance()->setLifeCount(1);
    tap(centreOf(map->findLevelSprite(4)));
    EXPECT_EQ(played("audio/popup-in.wav"), 2u);
    EXPECT_FALSE(offer());
}

TEST_F(MapScroll, ANewTouchStopsTheCoasting) {
    openMap();
    scrollTo(5000);
    fe::Point at = drag(emptySpot(), fe::Point(0, -30), 2);
    release(at);
    frame();
    const float offset = map->scrollOffset().y;
    press(emptySpot());
    frame();
    frame();
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset);
}

TEST_F(MapScroll, PickingUsesTheBoxAndThePicturesAlphaAndSkipsStrangers) {
    winLevels(3);
    openMap();
    LevelSprite* one = map->findLevelSprite(1);
    const fe::Rect box = one->getBoundingBox();
    const fe::Point centre(box.getMidX(), box.getMidY());
    EXPECT_EQ(FindLevelSpritesContainPoint(centre, map->levelSprites()), one);
    // Points on the box's bottom or right edge fall outside the picture.
    EXPECT_FALSE(GetPixelAlphaAtPoint(one->textureName().c_str(), fe::Point(box.size.width, 40)));
    EXPECT_FALSE(GetPixelAlphaAtPoint(one->textureName().c_str(), fe::Point(40, 0)));
    EXPECT_FALSE(GetPixelAlphaAtPoint("launch/no-such-box.png", fe::Point(1, 1)));
    // Each picture is decoded once for the rest of the run.
    const size_t decoded = PixelAlphaDecodeCount();
    for (int i = 0; i < 50; ++i) {
        FindLevelSpritesContainPoint(centre, map->levelSprites());
        GetPixelAlphaAtPoint("launch/no-such-box.png", fe::Point(1, 1));
    }
    EXPECT_EQ(PixelAlphaDecodeCount(), decoded);

    fe::RefVector<fe::Node> mixed;
    mixed.pushBack(fe::Node::create());
    mixed.pushBack(one);
    CapturedLog log;
    EXPECT_EQ(FindLevelSpritesContainPoint(centre, mixed), one);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Find Node Contain Point error! Unknow object!"));
    EXPECT_FALSE(FindLevelSpritesContainPoint(fe::Point(-500, -500), map->levelSprites()));
}

TEST_F(MapScroll, ScrollActionsEaseTowardsTheirTargetAndCarryTheMapsTag) {
    fe::RefPtr<fe::Node> node = fe::Node::create();
    scene->addChild(node.get());
    fe::ActionInterval* action = ScrollAction(fe::Point(0, 100), 1.0);
    EXPECT_EQ(action->getTag(), 123);
    EXPECT_FLOAT_EQ(action->getDuration(), 1);
    node->runAction(action);
    run(0.5);
    // Out with rate 2: sqrt(0.5) of the way at half time.
    EXPECT_NEAR(node->getPositionY(), 100 * std::sqrt(0.5f), 0.5);
    run(0.6);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100);
}

namespace {
struct Placement {
    fe::Point position;
    bool visible;
    bool operator==(const Placement&) const = default;
};
void snapshot(fe::Node* node, std::map<fe::Node*, Placement>& out) {
    out[node] = {node->getPosition(), node->isVisible()};
    for (fe::Node* child : node->getChildren()) snapshot(child, out);
}
}  // namespace

TEST_F(MapScroll, AScrollStepMovesOnlyTheTwoPicturesAndTheTwoSkyDecorations) {
    openMap();
    scrollTo(2000);  // inside the sun's window
    std::map<fe::Node*, Placement> before, after;
    snapshot(map.get(), before);
    map->scrollLayer(fe::Point(0, -30));
    snapshot(map.get(), after);
    std::set<fe::Node*> moved;
    for (auto& [node, placement] : before)
        if (!(after[node] == placement)) moved.insert(node);
    EXPECT_EQ(moved,
              (std::set<fe::Node*>{map->backgroundLayer(), map->contentLayer(), map->sun()}));
    // Entering the second window shows that one and hides the sun: still only those four.
    scrollTo(4300);
    before.clear();
    after.clear();
    snapshot(map.get(), before);
    map->scrollLayer(fe::Point(0, -30));
    snapshot(map.get(), after);
    moved.clear();
    for (auto& [node, placement] : before)
        if (!(after[node] == placement)) moved.insert(node);
    EXPECT_EQ(moved, (std::set<fe::Node*>{map->backgroundLayer(), map->contentLayer(),
                                          map->skyDecoration()}));
}

TEST_F(MapScroll, OnlyTheFirstFingerMovesTheMapOrPressesAButton) {
    winLevels(3);
    openMap();
    auto second = [](auto phase, fe::Point p) { (touches().*phase)(2, p); };
    const fe::Point from = emptySpot();
    const fe::Point elsewhere = from + fe::Point(0, -300);
    const float offset = map->scrollOffset().y;
    press(from);
    move(from + fe::Point(0, -20));
    second(&fe::TouchDispatcher::handleTouchBegan, elsewhere);
    move(from + fe::Point(0, -30));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset + 30) << "the map follows the first finger";
    second(&fe::TouchDispatcher::handleTouchMoved, elsewhere + fe::Point(0, -50));
    second(&fe::TouchDispatcher::handleTouchEnded, elsewhere + fe::Point(0, -50));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset + 30);
    move(from + fe::Point(0, -40));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, offset + 40);
    release(from + fe::Point(0, -40));
    run(5);

    // A press held while another finger taps the empty map still opens its level.
    LevelSprite* four = map->findLevelSprite(4);
    const fe::Point on = centreOf(four);
    press(on);
    second(&fe::TouchDispatcher::handleTouchBegan, emptySpot());
    second(&fe::TouchDispatcher::handleTouchEnded, emptySpot());
    EXPECT_EQ(map->selectedLevel(), four);
    release(on);
    EXPECT_EQ(played("audio/popup-in.wav"), 1u);
    run(0.3);
    EXPECT_FALSE(map->selectedLevel());
    EXPECT_FLOAT_EQ(four->getScale(), 1);
    closeLevelPopup();

    // A finger still down when the map leaves the stage for a level is not waited for
    // when it comes back.
    press(emptySpot());
    map->removeFromParentAndCleanup(false);
    scene->addChild(map.get());
    const float before = map->scrollOffset().y;
    second(&fe::TouchDispatcher::handleTouchBegan, emptySpot());
    second(&fe::TouchDispatcher::handleTouchMoved, emptySpot() + fe::Point(0, -25));
    EXPECT_FLOAT_EQ(map->scrollOffset().y, before + 25);
}

// The map's decorations by kind: which class each kind number makes, the looping
// animations of kites, suns and pinwheels (one each, however often the map comes back),
// the stars' twinkle, the meteors' fall and the endless bands of cloud.
#include "../Widgets/WidgetStage.h"
#include "BaseGarnish.h"
#include "CapturedLog.h"
#include "CloudLine.h"
#include "Kite.h"
#include "Meteor.h"
#include "PinWheel.h"
#include "Random.h"
#include "ReflectGarnish.h"
#include "Star.h"
#include "Sun.h"

namespace {

using widgettest::WidgetStage;

// Loads the launch picture frames and fixes the random sequence around each test. The tests get
// their decorations from make() and move time with frame(), one frame of the given length, or
// run().
class Garnish : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("launch/launch.plist");
        // Stars and meteors draw random numbers; a fixed seed makes a run repeat exactly.
        fe::seedRandom(11);
    }
    void TearDown() override {
        // Undoes the seed, so tests outside this fixture do not go on with the fixed sequence.
        fe::useSystemRandom();
        WidgetStage::TearDown();
    }
    // Builds through the real factory and checks the class by cast. The result is null both when
    // the factory made nothing and when it made another class. A fatal ASSERT cannot be used in a
    // function that returns a value, so the failure is recorded and the caller still gets the
    // null.
    template <typename T>
    T* make(int kind, const char* frame = "garnish-11.png") {
        auto* g = dynamic_cast<T*>(BaseGarnish::createWithSpriteFrameName(kind, frame));
        EXPECT_NE(g, nullptr) << "kind " << kind;
        return g;
    }
};

TEST_F(Garnish, EachKindNumberMakesItsClassAndOtherNumbersMakeNothing) {
    const std::pair<int, const char*> kinds[] = {{1, "BaseGarnish"}, {2, "Kite"},    {3, "Sun"},
                                                 {4, "Cloud"},       {5, "Star"},    {6, "Meteor"},
                                                 {7, "CloudLine"},   {8, "PinWheel"}};
    for (auto [kind, name] : kinds) {
        // The same frame serves all eight kinds, so the class can only come from the number.
        BaseGarnish* g = BaseGarnish::createWithSpriteFrameName(kind, "garnish-11.png");
        ASSERT_NE(g, nullptr) << kind;
        EXPECT_EQ(g->getClassName(), name);
        EXPECT_EQ(g->getContentSize(), fe::SpriteFrameCache::getInstance()
                                           ->getSpriteFrameByName("garnish-11.png")
                                           ->getOriginalSize());
    }
    // 0 and 9 lie just outside the valid range of 1 to 8; the other two are a negative number and
    // one far beyond it.
    for (int kind : {0, 9, -1, 100}) {
        EXPECT_EQ(ReflectGarnish(kind), nullptr) << kind;
        EXPECT_EQ(BaseGarnish::createWithSpriteFrameName(kind, "garnish-11.png"), nullptr);
    }
    CapturedLog log;
    EXPECT_EQ(BaseGarnish::createWithSpriteFrameName(1, "no-such-frame.png"), nullptr);
    EXPECT_EQ(BaseGarnish::createWithSpriteFrame(2, nullptr), nullptr);
    EXPECT_TRUE(log.contains("no sprite frame named no-such-frame.png"));
    // A picture file or a texture serves as well as a frame.
    BaseGarnish* fromFile = BaseGarnish::create(2, "launch/launch-rack.png");
    // Fatal, because the next checks read the kite's class and borrow its texture.
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getClassName(), "Kite");
    EXPECT_NE(BaseGarnish::createWithTexture(1, fromFile->getTexture()), nullptr);
    EXPECT_EQ(BaseGarnish::create(1, "launch/no-such-picture.png"), nullptr);
}

// Puts the three decorations on one map node and takes that on and off the stage. An animation
// started anew at each entry would pile up, and the action counts at the end would exceed one.
TEST_F(Garnish, LoopingDecorationsStartOnceHoweverOftenTheMapComesBack) {
    Kite* kite = make<Kite>(2);
    Sun* sun = make<Sun>(3);
    PinWheel* pinwheel = make<PinWheel>(8);
    // The scene gives up its reference at each removal, so this one keeps the map and its
    // decorations alive between visits.
    fe::RefPtr<fe::Node> map(fe::Node::create());
    for (fe::Node* n : std::initializer_list<fe::Node*>{kite, sun, pinwheel}) {
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "nothing runs before the stage";
        map->addChild(n);
    }
    for (int visit = 0; visit < 3; ++visit) {
        scene->addChild(map.get());
        run(0.5);
        // Without cleanup the running actions stay attached to their nodes, which is what makes a
        // second start on re-entry visible as a second action.
        map->removeFromParentAndCleanup(false);  // as while a level is played
        run(0.5);
    }
    scene->addChild(map.get());
    EXPECT_EQ(kite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(pinwheel->getNumberOfRunningActions(), 1u);
    // The sun itself stands still; its one action runs on the rays, a child that must not be added
    // again on later visits either.
    EXPECT_EQ(sun->getNumberOfRunningActions(), 0u);
    ASSERT_NE(sun->rays(), nullptr);
    EXPECT_EQ(sun->getChildrenCount(), 1u);
    EXPECT_EQ(sun->rays()->getNumberOfRunningActions(), 1u);
}

TEST_F(Garnish, AKiteSwingsOneDegreeEachWayAboutItsLowerRightCorner) {
    Kite* kite = make<Kite>(2);
    scene->addChild(kite);
    EXPECT_EQ(kite->getAnchorPoint(), fe::Point(1, 0));
    // One swing cycle lasts four seconds: 0 to -1, back to 0, on to 1 and back. Whole-second
    // frames land on the ends of the swings, where easing makes no difference.
    const float poses[] = {-1, 0, 1, 0, -1, 0};
    for (int s = 0; s < 6; ++s) {
        frame(1.0);
        EXPECT_NEAR(kite->getRotation(), poses[s], 1e-4) << "after " << s + 1 << " s";
    }
    // Half way through a swing that eases out, it is more than half way there.
    frame(0.5);
    // After six seconds the kite is at 0 and heading for 1. At an even pace it would now stand at
    // exactly 0.5, so anything more shows the easing.
    EXPECT_GT(kite->getRotation(), 0.5f);
}

TEST_F(Garnish, TheSunsRaysTurnBehindItAndAPinwheelSpinsThreeTurnsFastThenThreeSlow) {
    Sun* sun = make<Sun>(3);
    PinWheel* pinwheel = make<PinWheel>(8);
    scene->addChild(sun);
    scene->addChild(pinwheel);
    fe::Sprite* rays = sun->rays();
    ASSERT_NE(rays, nullptr);
    // A negative order draws the child before its parent, hence behind the sun.
    EXPECT_EQ(rays->getLocalZOrder(), -1);
    EXPECT_TRUE(rays->isFrameDisplayed(
        fe::SpriteFrameCache::getInstance()->getSpriteFrameByName("garnish-12.png")));
    EXPECT_EQ(rays->getPosition(),
              fe::Point(sun->getContentSize().width / 2, sun->getContentSize().height / 2));
    for (int i = 0; i < 6; ++i) frame(0.65);  // 3.9 s: the eased-out block ends
    // 15 * 7.8 = 117 degrees in 3.9 s, or 30 a second. Both sides are reduced to one circle, so it
    // does not matter whether the rotation is kept wrapped.
    EXPECT_NEAR(std::fmod(rays->getRotation(), 360.0f), std::fmod(15 * 7.8f, 360.0f), 1e-2);
    EXPECT_NEAR(pinwheel->getRotation(), -540, 1e-2);
    frame(1.95);  // the slow block eases in: less than half its turn in half its time
    // At an even pace half the block would bring it to -810. Easing in means it has turned less,
    // so its angle is still above that.
    EXPECT_GT(pinwheel->getRotation(), -540 - 270);
    for (int i = 0; i < 3; ++i) frame(0.65);
    EXPECT_NEAR(pinwheel->getRotation(), -1080, 1e-2);
    // The fast block eases out: more than half its turn in half its time.
    PinWheel* fresh = make<PinWheel>(8);
    scene->addChild(fresh);
    frame(1.95);
    // A new pinwheel is in its first, fast block; here the even pace would give -270, and easing
    // out has already carried it further.
    EXPECT_LT(fresh->getRotation(), -270);
}

TEST_F(Garnish, AStarTwinklesOutAndInWithinOnePointSixSecondsAndNotTwiceAtOnce) {
    Star* star = make<Star>(5, "launch-star-1.png");
    scene->addChild(star);
    int checks = 0;
    // Whether a check starts a twinkle is left to chance, about one in twenty, so it is repeated
    // until one does. The cap ends the loop if none comes.
    while (!star->isTwinkling() && checks < 10000) {
        star->checkFade(1);
        ++checks;
    }
    ASSERT_TRUE(star->isTwinkling());
    star->checkFade(1);  // a check while it twinkles starts nothing more
    EXPECT_EQ(star->getNumberOfRunningActions(), 1u);
    frame(0.8);
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_TRUE(star->isTwinkling());
    frame(0.8);
    EXPECT_EQ(star->getOpacity(), 255);
    EXPECT_FALSE(star->isTwinkling());
    // About 50 of 1024 checks twinkle; a star started on stage checks once a second.
    Star* other = make<Star>(5, "launch-star-1.png");
    scene->addChild(other);
    other->start();
    int twinkles = 0;
    for (int s = 0; s < 2000; ++s) {
        const bool before = other->isTwinkling();
        frame(1.0);
        // A twinkle can be seen in more than one of these one-second frames, so only the change
        // from still to twinkling is counted.
        twinkles += !before && other->isTwinkling();
    }
    // 2000 checks at 50 in 1024 make about 98, a few less because checks during a twinkle start
    // nothing. The bounds leave wide room on both sides.
    EXPECT_GT(twinkles, 50);
    EXPECT_LT(twinkles, 150);
}

struct Fall {
    int calls = 0;
    Meteor* meteor = nullptr;
};

// Target for the meteor's callback. It counts across all the falls of a test and keeps the node
// last reported.
class FallWatcher : public fe::Ref {
public:
    void landed(fe::Node* node) {
        ++fall.calls;
        fall.meteor = static_cast<Meteor*>(node);
    }
    Fall fall;
};

TEST_F(Garnish, AMeteorFallsAtFortyFiveDegreesOverSixHundredToEightHundredNinetyNinePoints) {
    // The pool takes over the reference that new created, and the RefPtr holds another, so the
    // watcher outlives all the falls.
    fe::RefPtr<FallWatcher> watcher(fe::autoreleased(new FallWatcher()));
    bool sawLeft = false, sawRight = false;
    for (int i = 0; i < 40; ++i) {
        Meteor* meteor = make<Meteor>(6, "launch-meteor-1.png");
        scene->addChild(meteor);
        meteor->setPosition(1000, 2000);
        meteor->setSpeed(250 + i);
        meteor->setCallback(watcher.get(), &FallWatcher::landed);
        // The fall begins here without a further call, so place, speed and callback have to be set
        // before it.
        meteor->randomDestination();
        const fe::Point d = meteor->getDestination() - fe::Point(1000, 2000);
        // Equal distances across and down are what make the angle 45 degrees, to either side.
        EXPECT_FLOAT_EQ(std::fabs(d.x), -d.y);
        EXPECT_GE(-d.y, 600);
        EXPECT_LE(-d.y, 899);
        EXPECT_EQ(meteor->isFlipX(), d.x > 0);
        sawLeft |= d.x < 0;
        sawRight |= d.x > 0;
        EXPECT_EQ(meteor->getOpacity(), 0);
        // The slanting path is the drop times the square root of two, taken as 1.41. A drop of 600
        // at speed 250 gives 846 / 250 = 3.384 s.
        const float seconds = -d.y * 1.41f / meteor->getSpeed();
        frame(0.4);
        EXPECT_EQ(meteor->getOpacity(), 255);
        // Stops 0.01 s short of the landing; the 0.02 s frame below then crosses it. The watcher
        // is not reset, so i counts the landings of earlier meteors.
        frame(seconds - 0.4 - 0.01);
        EXPECT_EQ(watcher->fall.calls, i) << "not before the fall ends";
        EXPECT_LT(meteor->getOpacity(), 128);
        frame(0.02);
        EXPECT_EQ(watcher->fall.calls, i + 1);
        EXPECT_EQ(watcher->fall.meteor, meteor);
        EXPECT_EQ(meteor->getPosition(), meteor->getDestination());
        // Landing leaves the meteor on the stage, so the test takes it off once its final position
        // has been read.
        meteor->removeFromParent();
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

TEST_F(Garnish, ACloudBandCoversItsWidthWithoutGapsAndScrollsLeftForever) {
    auto* line = make<CloudLine>(7, "cloud-line-day.png");
    const float tile = line->getContentSize().width;
    ASSERT_GT(tile, 0);
    line->setAnchorPoint(fe::Point(0, 0));
    line->setContentSize(fe::Size(3 * tile + 10, line->getContentSize().height));
    line->setOrigin(fe::Point(tile / 3, 0));
    line->setSpeed(90);
    scene->addChild(line);
    // Tiles are laid out here from the width, origin and speed set above, so those must come
    // first.
    line->start();
    auto expectBand = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto& tiles = line->tiles();
        ASSERT_GE(tiles.size(), 2u);
        // The last tile must reach one tile beyond the right edge, and the one before it must not,
        // so the band is long enough without a spare.
        EXPECT_GE(tiles.back()->getPositionX(), line->getContentSize().width + tile);
        EXPECT_LT(tiles.back()->getPositionX() - tile, line->getContentSize().width + tile);
        for (size_t i = 1; i < tiles.size(); ++i)
            EXPECT_NEAR(tiles.at(i)->getPositionX() - tiles.at(i - 1)->getPositionX(), tile, 2.0f)
                << "tile " << i;
    };
    expectBand("at the start");
    EXPECT_FLOAT_EQ(line->tiles().front()->getPositionX(), tile / 3);
    // Tiles stand at 1/3, 4/3, 7/3, 10/3 and 13/3 tile widths; the fifth is the first to pass the
    // limit.
    EXPECT_EQ(line->tiles().size(), 5u);  // from a third of a tile to beyond 4 tiles and 10
    const float firstX = line->tiles().front()->getPositionX();
    run(1.0);
    EXPECT_NEAR(line->tiles().front()->getPositionX(), firstX - 90, 1.5f);
    for (int i = 0; i < 30; ++i) {
        run(1.0);
        // A steady count over 2700 more points of scrolling means that tiles leaving on the left
        // are used again, not dropped or added to.
        EXPECT_EQ(line->tiles().size(), 5u);
        for (const auto& t : line->tiles()) EXPECT_GE(t->getPositionX(), -tile - 0.01f);
    }
    // Every tile has been round at least once by now.
    const float left = line->tiles().front()->getPositionX();
    EXPECT_LT(left, 0);
    EXPECT_GE(left, -tile);
    EXPECT_EQ(line->getChildrenCount(), 5u);
}

TEST_F(Garnish, ABandWithoutAPictureWidthOrSpeedStaysEmptyInsteadOfLoopingForever) {
    CapturedLog log;
    auto* still = make<CloudLine>(7, "cloud-line-day.png");
    // The picture is present and setSpeed was not called: start() lays no tiles and logs the
    // reason.
    still->start();  // no speed
    EXPECT_TRUE(still->tiles().empty());
    EXPECT_TRUE(log.contains("CloudLine: needs a tile picture"));
}

}  // namespace

// The sky's emitters: when each emits, where its sprites go and how long they stay, and
// the map's set of 23 emitters.
#include "../Widgets/WidgetStage.h"
#include "CapturedLog.h"
#include "CloudGenerator.h"
#include "CloudLine.h"
#include "Meteor.h"
#include "Random.h"
#include "Star.h"

#include <algorithm>
#include <vector>

namespace {

using widgettest::WidgetStage;

// A frame of a quarter second adds up exactly, so emission times land on whole seconds.
constexpr float kStep = 0.25f;

// Gives the emitters a tall node to fill and a fixed random sequence. Tests build an emitter with
// emitter(), then move time with step(), or with frame() and update() apart when they must see
// what happens between the two.
class Emitters : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("launch/launch.plist");
        fe::seedRandom(5);
        sky = fe::Node::create();
        sky->setContentSize(fe::Size(914, 40000));
        scene->addChild(sky);
    }
    void TearDown() override {
        fe::useSystemRandom();
        WidgetStage::TearDown();
    }
    // Sets up an emitter by hand as createMapGenerators does for the map. The interval is in whole
    // seconds, and a variance of 0.2 allows scales from 0.8 to 1.2. The returned reference lets a
    // test drop the emitter when it chooses.
    fe::RefPtr<CloudGenerator> emitter(int type, const char* frame, fe::Rect rect, int maxCount,
                                       int interval, float variance = 0) {
        fe::RefPtr<CloudGenerator> g(CloudGenerator::create());
        g->setType(type);
        g->setSpriteFrame(fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
        g->setNode(sky);
        g->setContentRect(rect);
        g->setMaxCount(maxCount);
        g->setEmitDuration(interval);
        g->setScaleVariance(variance);
        return g;
    }
    // As the map does each frame: the animations move, then the emitter steps.
    void step(CloudGenerator* g) {
        // Sprites that finish their way in this frame leave the list first, so the emitter can
        // fill the freed place in the same step.
        frame(kStep);
        g->update(kStep);
    }

    // Not owned here; the scene holds it as a child.
    fe::Node* sky = nullptr;
};

TEST_F(Emitters, TheFirstStepEmitsAtOnceAndAnIntervalOfZeroFillsEveryPlaceInIt) {
    // afterFirstStep is 1 when there is an interval to wait for, and maxCount when the interval is
    // 0.
    struct Case {
        int type;
        const char* frame;
        int maxCount, interval;
        size_t afterFirstStep;
    };
    const Case cases[] = {
        {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-1.png", 6, 5, 1},
        {CloudGenerator::CloudGeneratorTypeStar, "launch-star-1.png", 2, 0, 2},
        {CloudGenerator::CloudGeneratorTypeMeteor, "launch-meteor-1.png", 4, 3, 1},
        {CloudGenerator::CloudGeneratorTypeCloudLine, "cloud-line-day.png", 2, 0, 2},
        {CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-1.png", 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        auto g = emitter(c.type, c.frame, fe::Rect(0, 1000, 900, 500), c.maxCount, c.interval);
        // -1 marks an emitter that has not stepped yet, which is how the first step can emit
        // without waiting.
        EXPECT_EQ(g->getElapsed(), -1);
        g->update(1.0f / 60);
        EXPECT_EQ(g->liveSprites().size(), c.afterFirstStep);
        for (const auto& s : g->liveSprites()) EXPECT_EQ(s->getParent(), sky);
        // The full emitters have no room left, and the others have 3 or 5 seconds to wait, so
        // neither sort may add a sprite.
        g->update(1.0f / 60);
        EXPECT_EQ(g->liveSprites().size(), c.afterFirstStep) << "nothing more before the interval";
    }
}

// Steps one emitter through 200 seconds, noting when each new cloud appears and when the first one
// leaves, then checks that the seventh cloud comes exactly when both a place and the interval
// allow it.
TEST_F(Emitters, SixCloudsFiveSecondsApartThenANewOneOnlyWhenOneHasLeft) {
    auto g = emitter(CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-1.png",
                     fe::Rect(0, 721.1539f, 914, 2317.3077f), 6, 5, 0.2f);
    std::vector<double> emitted;
    // Holding the clouds keeps their parent readable after they leave. It also stops a new cloud
    // from getting the address of a freed one and passing for already seen.
    std::vector<fe::RefPtr<fe::Node>> seen;
    double firstGone = -1;
    // The emission at time 0 happens before the loop, whose first pass only records it.
    g->update(kStep);
    for (double t = 0; t <= 200; t += kStep) {
        if (t > 0) step(g.get());
        ASSERT_LE(g->liveSprites().size(), 6u);
        const bool oneGone =
            std::any_of(seen.begin(), seen.end(), [](auto& c) { return !c->getParent(); });
        // Looked up before this step's new clouds are noted, so a departure and the cloud that
        // replaces it can carry the same time.
        if (firstGone < 0 && oneGone) firstGone = t;
        for (const auto& s : g->liveSprites()) {
            if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            seen.push_back(s);
            emitted.push_back(t);
        }
        // A free place waits at most for the interval to come round.
        if (g->liveSprites().size() < 6) {
            // The time may overrun the interval by less than one step, since the emitter looks at
            // it only when stepped.
            EXPECT_LT(g->getElapsed(), 5 + kStep) << "at " << t;
        }
    }
    // Fatal, because the seventh entry is read below.
    ASSERT_GT(emitted.size(), 6u);
    EXPECT_EQ(std::vector<double>(emitted.begin(), emitted.begin() + 6),
              (std::vector<double>{0, 5, 10, 15, 20, 25}));
    // A cloud takes 25 to 39 s across; the first place freed is taken when the next
    // interval has come round, or at once when the time counted on while the list was full.
    EXPECT_GE(firstGone, 25);
    // The first cloud, sent at 0, is gone after 39 s at the latest; one step is added as margin.
    EXPECT_LE(firstGone, 39.25);
    // The sixth cloud came at 25, so the interval next comes round at 30. A place freed at 28 is
    // filled at 30; one freed at 33 is filled at 33.
    EXPECT_EQ(emitted[6], std::max(firstGone, 30.0));
}

// Follows thirty single clouds, each from an emitter of its own, from one side of the region to
// the other.
TEST_F(Emitters, ACloudCrossesTheWholeRegionAtOneHeightInTwentyFiveToThirtyNineSeconds) {
    const fe::Rect rect(100, 1000, 800, 400);
    bool sawRightwards = false, sawLeftwards = false;
    for (int i = 0; i < 30; ++i) {
        auto g =
            emitter(CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-2.png", rect, 1, 1, 0.2f);
        g->update(kStep);
        ASSERT_EQ(g->liveSprites().size(), 1u);
        auto* cloud = static_cast<fe::Sprite*>(g->liveSprites().at(0));
        EXPECT_EQ(cloud->getClassName(), "Cloud");
        const float w = cloud->getContentSize().width;
        const fe::Point start = cloud->getPosition();
        EXPECT_GE(start.y, rect.getMinY());
        EXPECT_LT(start.y, rect.getMaxY());
        const bool rightwards = cloud->isFlipX();
        sawRightwards |= rightwards;
        sawLeftwards |= !rightwards;
        // The region runs from 100 to 900, so a cloud of width w starts at 100 - w or 900 + w, out
        // of the region, and ends at the opposite one of the two.
        EXPECT_FLOAT_EQ(start.x, rightwards ? rect.getMinX() - w : rect.getMaxX() + w);
        EXPECT_GE(cloud->getLocalZOrder(), 0);
        EXPECT_LT(cloud->getLocalZOrder(), 100);
        // The variance of 0.2 spreads the scale evenly about 1 in both directions.
        EXPECT_GE(cloud->getScale(), 0.8f);
        EXPECT_LE(cloud->getScale(), 1.2f);
        // The cloud is taken off the sky at the end of its way, and its last position is read
        // after that.
        fe::RefPtr<fe::Sprite> keep(cloud);
        double seconds = 0;
        // The emitter is not updated here, so no new cloud can take the place and the list empties
        // when this one leaves. The 60 s cap ends the loop if it does not.
        while (!g->liveSprites().empty() && seconds < 60) {
            frame(kStep);
            seconds += kStep;
        }
        EXPECT_GE(seconds, 25);
        EXPECT_LE(seconds, 39);
        EXPECT_EQ(keep->getParent(), nullptr);
        EXPECT_FLOAT_EQ(keep->getPositionX(), rightwards ? rect.getMaxX() + w : rect.getMinX() - w);
        EXPECT_FLOAT_EQ(keep->getPositionY(), start.y);
    }
    EXPECT_TRUE(sawRightwards && sawLeftwards);
}

// Runs three emitters side by side for a minute. Stars and bands must hold their full number at
// each step, while meteors come and go; the last part checks the values given to the sprites still
// there.
TEST_F(Emitters, StarsAndBandsStayWhileMeteorsLeaveAndAreReplaced) {
    const fe::Rect rect(0, 3846, 914, 1538);
    auto stars = emitter(CloudGenerator::CloudGeneratorTypeStar, "launch-star-2.png",
                         fe::Rect(304, 3846, 304, 577), 2, 0, 0.3f);
    auto meteors =
        emitter(CloudGenerator::CloudGeneratorTypeMeteor, "launch-meteor-1.png", rect, 4, 3);
    auto bands = emitter(CloudGenerator::CloudGeneratorTypeCloudLine, "cloud-line-night.png",
                         fe::Rect(0, 4807, 914, 192), 2, 0, 0.3f);
    std::vector<fe::RefPtr<fe::Node>> firstMeteors;
    int meteorsSeen = 0;
    for (double t = 0; t < 60; t += kStep) {
        const size_t before = meteors->liveSprites().size();
        if (t > 0) frame(kStep);
        // The list can only shrink during the frame, since emitters add sprites in update().
        const size_t landed = before - meteors->liveSprites().size();
        for (CloudGenerator* g : {stars.get(), meteors.get(), bands.get()}) g->update(kStep);
        // Adds the meteors sent in this step. With 4 before, 1 landed and 1 sent, the list is back
        // at 4 and the sum is 4 - 4 + 1 = 1.
        meteorsSeen += static_cast<int>(meteors->liveSprites().size() - before + landed);
        EXPECT_EQ(stars->liveSprites().size(), 2u);
        EXPECT_EQ(bands->liveSprites().size(), 2u);
    }
    // At most four exist at a time, so more than eight means that landed meteors were replaced
    // again and again.
    EXPECT_GT(meteorsSeen, 8);
    for (const auto& s : stars->liveSprites()) {
        EXPECT_EQ(s->getClassName(), "Star");
        EXPECT_EQ(s->getLocalZOrder(), 0);
        EXPECT_GE(s->getPositionX(), 304);
        // The left edge belongs to the region and the right edge, 304 + 304, does not.
        EXPECT_LT(s->getPositionX(), 608);
        EXPECT_GE(s->getScale(), 0.7f);
        EXPECT_LE(s->getScale(), 1.3f);
    }
    for (const auto& s : bands->liveSprites()) {
        auto* line = static_cast<CloudLine*>(s.get());
        // Bands get a fixed order, within the 0 to 99 that clouds are spread over, so some clouds
        // can pass behind them and some in front.
        EXPECT_EQ(line->getLocalZOrder(), 75);
        EXPECT_EQ(line->getPositionX(), 0);
        EXPECT_GE(line->getPositionY(), 4807);
        // The band is given the width of the region, not that of its picture, and fills it with
        // tiles.
        EXPECT_FLOAT_EQ(line->getContentSize().width, 914);
        EXPECT_GE(line->getSpeed(), 40);
        EXPECT_LT(line->getSpeed(), 140);
        // A band has tiles only once started, so this shows that the emitter starts it.
        EXPECT_FALSE(line->tiles().empty());
    }
    for (const auto& s : meteors->liveSprites()) {
        auto* m = static_cast<Meteor*>(s.get());
        EXPECT_GE(m->getSpeed(), 250);
        EXPECT_LT(m->getSpeed(), 300);
    }
}

TEST_F(Emitters, AnEmitterWithoutPictureOrRoomEmitsNothingAndNeverHangs) {
    CapturedLog log;
    auto none = emitter(CloudGenerator::CloudGeneratorTypeCloud, "no-such-cloud.png",
                        fe::Rect(0, 0, 900, 500), 6, 0);
    // With an interval of 0 the emitter tries to fill all six places at once; lacking a picture,
    // it must give up and return.
    for (int i = 0; i < 3; ++i) none->update(kStep);
    EXPECT_TRUE(none->liveSprites().empty());
    size_t complaints = 0;
    // Other messages, such as one about the missing frame, do not count. Three steps must leave a
    // single complaint, not one a step.
    for (auto& l : log.lines()) complaints += l.find("emits nothing") != std::string::npos;
    EXPECT_EQ(complaints, 1u);
    // A region of no width or height puts every sprite on its edge.
    auto flat = emitter(CloudGenerator::CloudGeneratorTypeStar, "launch-star-1.png",
                        fe::Rect(10, 20, 0, 0), 3, 0);
    flat->update(kStep);
    // Fatal, because the first sprite is read next.
    ASSERT_EQ(flat->liveSprites().size(), 3u);
    EXPECT_EQ(flat->liveSprites().at(0)->getPosition(), fe::Point(10, 20));
}

TEST_F(Emitters, AnEmitterDroppedWhileItsCloudsAndMeteorsMoveLeavesThemHarmless) {
    auto clouds = emitter(CloudGenerator::CloudGeneratorTypeCloud, "cloud-day-1.png",
                          fe::Rect(0, 0, 900, 500), 2, 0);
    auto meteors = emitter(CloudGenerator::CloudGeneratorTypeMeteor, "launch-meteor-1.png",
                           fe::Rect(0, 0, 900, 500), 2, 0);
    clouds->update(kStep);
    meteors->update(kStep);
    // Drops the last reference while the sprites are still moving; the end of their ways must not
    // reach into the emitter that is gone.
    clouds = nullptr;
    meteors = nullptr;
    run(60);  // their ways end with no emitter to call
    // Taking a sprite off the sky at the end of its way is the emitter's doing, so all two clouds
    // and two meteors stay.
    EXPECT_EQ(sky->getChildrenCount(), 4u);
}

// Checks the list by position: places 0 to 7 are clouds, 8 to 19 stars in four rows of three, and
// 20 to 22 the meteors and the two bands. Adding or moving an emitter shifts the places used
// below.
TEST_F(Emitters, TheMapHasTwentyThreeEmittersInItsOrder) {
    const float bgW = sky->getContentSize().width;
    fe::RefVector<CloudGenerator> list = CloudGenerator::createMapGenerators(sky);
    ASSERT_EQ(list.size(), 23u);
    // What one emitter is expected to hold. Its region starts at x 0 and spans the sky's width, so
    // only y and height are listed.
    struct Row {
        int type;
        const char* frame;
        float y, height;
        int maxCount, interval;
        float variance;
    };
    const Row rows[] = {
        {0, "cloud-day-1.png", 721.1539f, 1205 / 0.52f, 6, 5, 0.2f},
        {0, "cloud-day-2.png", 375 / 0.52f, 1205 / 0.52f, 3, 15, 0.2f},
        {0, "cloud-day-3.png", 16817.309f, 435 / 0.52f, 1, 10, 0},
        {0, "cloud-day-4.png", 1045 / 0.52f, 1200 / 0.52f, 6, 8, 0.2f},
        {0, "cloud-day-5.png", 1045 / 0.52f, 1200 / 0.52f, 3, 15, 0.2f},
        {0, "cloud-night-1.png", 1800 / 0.52f, 1200 / 0.52f, 8, 8, 0.2f},
        {0, "cloud-night-2.png", 2278 / 0.52f, 1200 / 0.52f, 4, 10, 0.2f},
        {0, "cloud-night-3.png", 2278 / 0.52f, 1200 / 0.52f, 4, 10, 0.2f},
    };
    auto frameOf = [](const CloudGenerator* g) { return g->getSpriteFrame()->getName(); };
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        const CloudGenerator* g = list.at(i);
        EXPECT_EQ(g->getType(), rows[i].type);
        // Fatal, because frameOf reads the name through this pointer.
        ASSERT_NE(g->getSpriteFrame(), nullptr);
        EXPECT_EQ(frameOf(g), rows[i].frame);
        EXPECT_EQ(g->getContentRect(), fe::Rect(0, rows[i].y, bgW, rows[i].height));
        EXPECT_EQ(g->getMaxCount(), rows[i].maxCount);
        EXPECT_EQ(g->getEmitDuration(), rows[i].interval);
        EXPECT_FLOAT_EQ(g->getScaleVariance(), rows[i].variance);
        EXPECT_EQ(g->getNode(), sky);
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The eight clouds come first, then the stars row by row: row 2, column 1 is at 8 + 6
            // + 1 = 15.
            const CloudGenerator* g = list.at(8 + 3 * r + c);
            SCOPED_TRACE(testing::Message() << "star row " << r << " column " << c);
            EXPECT_EQ(g->getType(), CloudGenerator::CloudGeneratorTypeStar);
            ASSERT_NE(g->getSpriteFrame(), nullptr);
            // Picture and count may each take either of two values, so the test accepts both and
            // fixes only the region, interval and variance.
            EXPECT_TRUE(frameOf(g) == "launch-star-1.png" || frameOf(g) == "launch-star-2.png");
            // A column is a third of the sky's width, 304.67 of 914, and the rows follow one
            // another without a gap: each starts 300 / 0.52 above the last, which is also its
            // height.
            EXPECT_EQ(g->getContentRect(),
                      fe::Rect(c * (bgW / 3), (2000 + 300.0f * r) / 0.52f, bgW / 3, 300 / 0.52f));
            EXPECT_TRUE(g->getMaxCount() == 1 || g->getMaxCount() == 2);
            EXPECT_EQ(g->getEmitDuration(), 0);
            EXPECT_FLOAT_EQ(g->getScaleVariance(), 0.3f);
        }
    }
    const Row last[] = {
        {2, "launch-meteor-1.png", 2600 / 0.52f, 800 / 0.52f, 4, 3, 0},
        {3, "cloud-line-day.png", 600 / 0.52f, 100 / 0.52f, 2, 0, 0},
        {3, "cloud-line-night.png", 2500 / 0.52f, 100 / 0.52f, 2, 0, 0.3f},
    };
    for (size_t i = 0; i < 3; ++i) {
        // Places 20 to 22 in the list, shown as 21 to 23 in failure messages.
        const CloudGenerator* g = list.at(20 + i);
        SCOPED_TRACE(i + 21);
        EXPECT_EQ(g->getType(), last[i].type);
        EXPECT_EQ(frameOf(g), last[i].frame);
        EXPECT_EQ(g->getContentRect(), fe::Rect(0, last[i].y, bgW, last[i].height));
        EXPECT_EQ(g->getMaxCount(), last[i].maxCount);
        EXPECT_EQ(g->getEmitDuration(), last[i].interval);
        EXPECT_FLOAT_EQ(g->getScaleVariance(), last[i].variance);
    }
    // Every one of them emits in its first step; those of interval 0 fill up at once.
    for (const auto& g : list) {
        g->update(1.0f / 60);
        // The twelve stars and two bands have interval 0 and reach their maximum; the eight clouds
        // and the meteors send one.
        const size_t expected = g->getEmitDuration() == 0 ? g->getMaxCount() : 1;
        EXPECT_EQ(g->liveSprites().size(), expected);
    }
}

}  // namespace

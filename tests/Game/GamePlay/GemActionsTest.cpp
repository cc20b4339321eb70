// How long the gem animations take and when they report back.
#include "AnimationCache.h"
#include "BoardStage.h"
#include "CapturedLog.h"
#include "GemActions.h"
#include "GemTestSupport.h"

#include <string>
#include <vector>

using gemtest::BoardStage;
using gemtest::makeNode;

namespace {

// Notes each call-back with the virtual time it came at.
class Listener : public fe::Ref {
public:
    // The gem is a plain pointer kept for comparison, and the Call takes no share in owning it.
    struct Call {
        std::string what;
        double at;
        fe::Node* gem;
    };
    void lifted(fe::Node* gem) { note("lifted", gem); }
    void flown(fe::Node* gem) { note("flown", gem); }
    void done(fe::Node* gem) { note("done", gem); }
    std::vector<Call> calls;

private:
    // The time is read from the director's virtual clock inside the call-back, so it counts from
    // the clock's zero and not from the start of an animation. A test that runs several animations
    // has to subtract its own start time.
    void note(const char* what, fe::Node* gem) {
        calls.push_back({what, fe::Director::getInstance().getVirtualTime(), gem});
    }
};

class GemActions : public BoardStage {
protected:
    // The base comes first because the scene is used here. A new Listener starts with one
    // reference and the handle takes another, so the release leaves the handle as the sole owner.
    // Without it the listener would outlive the test.
    void SetUp() override {
        BoardStage::SetUp();
        gem = makeNode({0, 0, 0});
        gem->setPosition(fe::Point(100, 100));
        scene->addChild(gem);
        listener = fe::RefPtr<Listener>(new Listener());
        listener->release();
    }
    // Both handles let go before the base takes the stage down.
    void TearDown() override {
        gem = nullptr;
        listener = nullptr;
        BoardStage::TearDown();
    }
    // Runs frames of 1/240 s until the gem's animations are over; the times of the
    // call-backs are then within a frame of the true ones.
    void runOut() {
        // The limit is 2400 frames, ten seconds of virtual time, so an animation that never ends
        // fails the checks after it instead of hanging the test.
        fe::Director::getInstance().setAnimationInterval(1.0 / 240);
        for (int i = 0; i < 240 * 10 && gem->getNumberOfRunningActions() > 0; ++i) run(1.0 / 240);
    }

    fe::RefPtr<GemNode> gem;
    fe::RefPtr<Listener> listener;
};

// A call-back comes with the first frame at or after its true time, so it may be up to one frame
// late; the 1e-6 absorbs rounding in the summed frame times.
constexpr double kFrame = 1.0 / 240 + 1e-6;

}  // namespace

// The sequences are built but never run here; the tag is there as soon as each function returns.
TEST_F(GemActions, EachAnimationCarriesItsTag) {
    const fe::Point there(300, 300);
    EXPECT_EQ(FlyAction(gem, there, listener.get(), &Listener::lifted, &Listener::flown)->getTag(),
              101);
    EXPECT_EQ(InsertAction(gem, there, listener.get(), &Listener::done)->getTag(), 102);
    EXPECT_EQ(DisappearAction(gem, listener.get(), &Listener::done)->getTag(), 103);
    EXPECT_EQ(RearrangeAction(gem, there, listener.get(), &Listener::done)->getTag(), 104);
}

TEST_F(GemActions, FlightStraightUpLiftsThenFliesForItsDistance) {
    // 1460 above: 1400 of flight at 1400 points a second plus 0.15 s, after the lift.
    const fe::Point target(100, 1560);
    fe::Sequence* fly = FlyAction(gem, target, listener.get(), &Listener::lifted, &Listener::flown);
    // The lift takes 0.14 s and the flight 1400 / 1400 + 0.15 = 1.15 s, which puts the second
    // call-back at 1.29 s.
    EXPECT_NEAR(fly->getDuration(), 0.14 + 1.15, 1e-5);
    gem->runAction(fly);
    runOut();
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_EQ(listener->calls[0].what, "lifted");
    // No start time is subtracted, so this relies on the virtual clock standing at zero when the
    // action starts. SetUp runs no frames of its own.
    EXPECT_NEAR(listener->calls[0].at, 0.14, kFrame);
    EXPECT_EQ(listener->calls[0].gem, gem.get());
    EXPECT_EQ(listener->calls[1].what, "flown");
    EXPECT_NEAR(listener->calls[1].at, 1.29, kFrame);
    EXPECT_EQ(gem->getPosition(), target);
    EXPECT_FLOAT_EQ(gem->getScale(), 0.875f);
}

TEST_F(GemActions, AGemAtItsPlaceInsertsAtOnceAndStillWobblesWhenRearranged) {
    struct Case {
        bool rearrange;
        fe::Point target;
        double seconds;
    };
    // Inserting over 80 points takes 0.1 s and over none takes no time. Rearranging in place still
    // costs 0.2 s of wobble; 80 points to the left add 0.1 s to that, and 80 to the right add 0.2
    // s because the gem overshoots and returns.
    for (const Case& c :
         {Case{false, {100, 100}, 0.0}, Case{false, {100, 180}, 0.1}, Case{true, {100, 100}, 0.2},
          Case{true, {20, 100}, 0.3}, Case{true, {180, 100}, 0.4}}) {
        // One gem serves all the cases, so its place and the noted calls are reset each time. The
        // clock runs on, hence the start time taken below.
        gem->setPosition(fe::Point(100, 100));
        listener->calls.clear();
        const double start = fe::Director::getInstance().getVirtualTime();
        fe::Sequence* move = c.rearrange
                                 ? RearrangeAction(gem, c.target, listener.get(), &Listener::done)
                                 : InsertAction(gem, c.target, listener.get(), &Listener::done);
        EXPECT_NEAR(move->getDuration(), c.seconds, 1e-5);
        gem->runAction(move);
        runOut();
        // Even a move of zero length must report exactly once.
        ASSERT_EQ(listener->calls.size(), 1u);
        EXPECT_NEAR(listener->calls[0].at - start, c.seconds, kFrame);
        EXPECT_EQ(gem->getPosition(), c.target);
    }
}

TEST_F(GemActions, RearrangingRightOvershootsAndComesBack) {
    gem->runAction(RearrangeAction(gem, fe::Point(180, 100), listener.get(), &Listener::done));
    fe::Director::getInstance().setAnimationInterval(1.0 / 240);
    // After 0.1 s the gem is 25 points past its target of 180, and after 0.2 s it is back there.
    // The remaining 0.2 s is as long as the wobble of a gem rearranged in place.
    run(0.1);
    EXPECT_NEAR(gem->getPositionX(), 205, 1);
    run(0.1);
    EXPECT_NEAR(gem->getPositionX(), 180, 0.5);
    // This brings the total to 0.45 s, just past the full 0.4 s, so the gem must rest exactly on
    // the target.
    run(0.25);
    EXPECT_EQ(gem->getPosition(), fe::Point(180, 100));
}

TEST_F(GemActions, TheFirstFrameRateOfTheRunStaysWhileEachFadeFollowsItsOwn) {
    // The frames have to be loaded before the first fade, or no burst is made and no animation is
    // cached.
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/game.plist");
    fe::Sequence* first = DisappearAction(gem, 24, listener.get(), &Listener::done);
    // The length goes with the rate asked for: 18 / 24 = 0.75 s here and 18 / 40 = 0.45 s for the
    // second gem, one frame time more than the 17 frames of the burst.
    EXPECT_NEAR(first->getDuration(), 0.75, 1e-5);
    auto other = makeNode({0, 1, 0});
    other->setGemColor(1);
    scene->addChild(other);
    fe::Sequence* second = DisappearAction(other, 40, listener.get(), &Listener::done);
    EXPECT_NEAR(second->getDuration(), 0.45, 1e-5);

    // The animation is cached under one name and shared. The first call stored it with a delay of
    // 1/24 s, and the second call, asking for 40, must leave that alone.
    fe::Animation* frames = fe::AnimationCache::getInstance()->getAnimation("block_disappear");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->getFrameCount(), 17u);
    EXPECT_FLOAT_EQ(frames->getDelayPerUnit(), 1.0f / 24);
    // The burst shows over the gem's centre.
    ASSERT_EQ(other->getChildrenCount(), 1u);
    // The burst is already a child although the sequence was never run, so DisappearAction itself
    // adds it.
    const fe::Node* burst = other->getChildren().at(0);
    EXPECT_EQ(burst->getPosition(),
              fe::Point(other->getContentSize().width / 2, other->getContentSize().height / 2));
    // Both bursts play the frames at 24 a second: the second is on frame 12 (of 0 to 16) after 0.52
    // s.
    auto* sprite = static_cast<const fe::Sprite*>(burst);
    // 0.52 × 24 = 12.48, which is frame 12. At 40 a second it would be 20.8, past the last frame,
    // so the check tells the two rates apart.
    run(0.52);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getFrames().at(12)));
}

TEST_F(GemActions, VanishingBeforeTheFramesAreLoadedKeepsNothingForLater) {
    CapturedLog log;
    fe::Sequence* early = DisappearAction(gem, 40, listener.get(), &Listener::done);
    // The fade keeps its full length without a burst, so whoever waits for the call-back sees no
    // difference in time.
    EXPECT_NEAR(early->getDuration(), 0.45, 1e-5);
    EXPECT_EQ(gem->getChildrenCount(), 0u);
    EXPECT_TRUE(
        log.contains("DisappearAction: no sprite frame game-disappear-1.png yet, no burst"));
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/game.plist");
    // Called for what it leaves in the cache; the sequence itself is not used. A delay of 1/24 s
    // shows that the earlier call at 40 stored nothing, neither an empty animation nor its rate.
    DisappearAction(gem, 24, listener.get(), &Listener::done);
    fe::Animation* frames = fe::AnimationCache::getInstance()->getAnimation("block_disappear");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->getFrameCount(), 17u);
    EXPECT_FLOAT_EQ(frames->getDelayPerUnit(), 1.0f / 24);
}

// With neither owner nor call-back the gem must still move to its target. Without a gem there is
// nothing to animate, and the result is null.
TEST_F(GemActions, WithoutAnOwnerTheAnimationRunsAndReportsNothing) {
    fe::Sequence* insert = InsertAction(gem, fe::Point(100, 260), nullptr, nullptr);
    ASSERT_NE(insert, nullptr);
    gem->runAction(insert);
    runOut();
    EXPECT_EQ(gem->getPosition(), fe::Point(100, 260));
    EXPECT_EQ(FlyAction(nullptr, fe::Point(), nullptr, nullptr, nullptr), nullptr);
}

/*
 * Drives the director through virtual time and checks what each frame does to timers, actions,
 * scene changes, settings and the autorelease pool. A counting node is put into the fixture's
 * scene; it records its updates, the time they add up to and its x position at each call, and the
 * tests step the director and read those records back. Frames last a sixtieth of a second unless a
 * test passes its own delta, so the expected counts are exact. The order inside a frame matters
 * throughout: actions move nodes first, timers and updates follow, and a requested scene change
 * comes after them.
 */
#include "Actions.h"
#include "Clock.h"
#include "EngineTestSupport.h"
#include "Layer.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fe;
using fe::test::StageTest;

namespace {
// Both update and tick append to seenX, so one list shows how many callbacks ran and where the
// node stood at each. Nodes come from create autoreleased; a test that runs frames and reads the
// node afterwards holds it in a RefPtr.
class Counter : public Node {
public:
    static Counter* create() { return autoreleased(new Counter()); }
    void update(float dt) override {
        ++frames;
        seconds += dt;
        seenX.push_back(getPositionX());
    }
    void tick(float) { seenX.push_back(getPositionX()); }
    void onEnter() override {
        Node::onEnter();
        ++enters;
    }
    void onExit() override {
        Node::onExit();
        ++exits;
    }
    int frames = 0, enters = 0, exits = 0;
    // Summed in double so that rounding does not build up over hundreds of small float additions.
    double seconds = 0;
    std::vector<float> seenX;
};
}  // namespace

using DirectorSteps = StageTest;

TEST_F(DirectorSteps, StepRunsWholeFramesOfVirtualTime) {
    RefPtr<Counter> c = Counter::create();
    scene->addChild(c);
    c->scheduleUpdate();
    // 5.0 seconds at 60 frames a second makes exactly 300 updates.
    director().step(5.0);
    EXPECT_EQ(c->frames, 300);
    EXPECT_NEAR(c->seconds, 5.0, 1e-3);
    EXPECT_EQ(director().getTotalFrames(), 300u);
    EXPECT_NEAR(director().getVirtualTime(), 5.0, 1e-3);
    director().step(0.01);  // less than a frame: carried over
    EXPECT_EQ(c->frames, 300);
    // The two remainders add up to 0.02, more than a frame's 0.0167, so one frame runs and about
    // 0.0033 is carried on.
    director().step(0.01);
    EXPECT_EQ(c->frames, 301);
    // stepFrame runs one frame with the given delta, where step(0.5) would have cut the same time
    // into 30 frames.
    director().stepFrame(0.5f);
    EXPECT_FLOAT_EQ(director().getDeltaTime(), 0.5f);
}

TEST_F(DirectorSteps, UpdatesAndTimersSeeTheFramesAnimationsAlreadyApplied) {
    RefPtr<Counter> c = Counter::create();
    scene->addChild(c);
    // The negative priority asks for an early place among the updates; actions must still run
    // before it.
    c->scheduleUpdateWithPriority(-100);
    c->schedule(&Counter::tick, 0);
    // 60 points in one second is 1 point a frame, so a callback that ran ahead of the action would
    // record 0 instead of 1.
    c->runAction(MoveBy::create(1, {60, 0}));
    director().stepFrame(1.0f / 60);
    ASSERT_EQ(c->seenX.size(), 2u);
    EXPECT_FLOAT_EQ(c->seenX[0], 1);
    EXPECT_FLOAT_EQ(c->seenX[1], 1);
}

TEST_F(DirectorSteps, ATimerStartedByAnActionsCallbackCountsFromTheNextFrame) {
    RefPtr<Counter> c = Counter::create();
    scene->addChild(c);
    c->runAction(CallFunc::create([&] { c->scheduleOnce(&Counter::tick, 0.5f); }));
    // The timer starts inside the first of 30 frames and so counts only 29 of them: 29/60 is about
    // 0.483, below its 0.5 delay. The next single frame brings it to 30/60 and it fires.
    director().step(0.5);  // the call-back's frame plus 29: a frame short of the delay
    EXPECT_TRUE(c->seenX.empty());
    director().step(1.0 / 60);
    EXPECT_EQ(c->seenX.size(), 1u);
}

TEST_F(DirectorSteps, ASetClockMovesWithTheFramesAndWhileTheLoopIsStopped) {
    Clock::set(1000000);
    director().step(2.0);
    EXPECT_NEAR(Clock::now(), 1000002, 1e-3);
    director().stopAnimation();
    // With the loop stopped these 60 seconds still reach the set clock but run no frames, so the
    // total stays at the 120 made by the first two seconds.
    director().step(60);
    EXPECT_NEAR(Clock::now(), 1000062, 1e-3);
    EXPECT_EQ(director().getTotalFrames(), 120u);
    director().startAnimation();
    // The set clock is static state, so the test goes back to the system clock before it ends.
    Clock::useSystem();
}

TEST_F(DirectorSteps, AnAskedForEndStopsTheLoopForGood) {
    director().end();
    EXPECT_TRUE(director().isEndRequested());
    director().startAnimation();  // a foreground event afterwards changes nothing
    EXPECT_FALSE(director().isAnimating());
    director().step(1.0);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    // Only a reset withdraws the request to end; startAnimation above could not.
    director().reset();
    EXPECT_FALSE(director().isEndRequested());
}

TEST_F(DirectorSteps, PauseHoldsTimersButStillDraws) {
    RefPtr<Counter> c = Counter::create();
    scene->addChild(c);
    c->scheduleUpdate();
    director().pause();
    director().step(1.0);
    EXPECT_EQ(c->frames, 0);
    // Frames were recorded although no update ran, so pausing holds game time and not drawing.
    EXPECT_EQ(recording().frameCount() > 0, true);
    director().resume();
    director().step(1.0);
    EXPECT_EQ(c->frames, 60);
}

TEST_F(DirectorSteps, ReplaceSceneSwitchesAtTheNextFrameWithCleanup) {
    // The references held here keep both counters readable after the director has let the old
    // scene go.
    RefPtr<Counter> old = Counter::create();
    scene->addChild(old);
    old->scheduleUpdate();
    RefPtr<Scene> next = Scene::create();
    RefPtr<Counter> fresh = Counter::create();
    next->addChild(fresh);
    director().replaceScene(next);
    EXPECT_EQ(director().getRunningScene(), scene);
    director().stepFrame(1.0f / 60);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(old->exits, 1);
    EXPECT_EQ(fresh->enters, 1);
    EXPECT_FALSE(old->isRunning());
    // These 60 frames must not reach the old counter: the switch cleaned up its scene, which also
    // ended its scheduled update.
    director().step(1);
    EXPECT_EQ(old->frames, 1);  // only the frame before the switch
}

TEST_F(DirectorSteps, AFrameFlushesChangedSettingsAndDrainsThePool) {
    UserDefault::getInstance().setIntegerForKey("fe.test.frame", 3);
    EXPECT_TRUE(UserDefault::getInstance().isDirty());
    // Only the pool holds this node, so the frame frees it and the pointer must not be followed
    // afterwards.
    Node* loose = Node::create();
    EXPECT_TRUE(AutoreleasePool::current().contains(loose));
    director().stepFrame(1.0f / 60);
    EXPECT_FALSE(UserDefault::getInstance().isDirty());
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(DirectorSteps, ResetTearsTheSceneDown) {
    RefPtr<Layer> layer = Layer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    RefPtr<Counter> c = Counter::create();
    scene->addChild(c);
    c->scheduleUpdate();
    director().step(1);
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_EQ(touches().delegateCount(), 0u);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    // After the reset nothing may reach the counter any more, so its count stays at the 60 frames
    // of the first second.
    director().step(1);
    EXPECT_EQ(c->frames, 60);
}

// Pairs a window size in pixels with the design size that should come out of it.
struct ResolutionCase {
    const char* name;
    Size frame;
    Size expectedWin;
};

class DirectorResolution : public StageTest,
                           public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(DirectorResolution, FixedWidthKeeps640AndFollowsTheAspectRatio) {
    const ResolutionCase& c = GetParam();
    director().setFrameSize(c.frame.width, c.frame.height);
    // The width stays 640 and the height is worked out from the window, so the 960 asked for here
    // need not survive: a 1080 by 2160 window is twice as high as wide and gives 640 by 1280.
    director().setDesignResolutionSize(640, 960);
    EXPECT_EQ(director().getWinSize(), c.expectedWin);
    EXPECT_EQ(director().getVisibleSize(), c.expectedWin);
    EXPECT_EQ(director().getVisibleOrigin(), Point());
    // The top-left window pixel is the design point (0, winHeight).
    EXPECT_EQ(director().convertToGL(Point(0, 0)), Point(0, c.expectedWin.height));
    EXPECT_EQ(director().getRenderer()->getViewRect(), Rect(Point(), c.expectedWin));
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorResolution,
                         ::testing::Values(ResolutionCase{"iphone5", {640, 1136}, {640, 1136}},
                                           ResolutionCase{"halfSize", {320, 480}, {640, 960}},
                                           ResolutionCase{"tall", {1080, 2160}, {640, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorSteps, BadSettingsAreRefused) {
    // Each of the five refused calls must log one failed assert and leave the old value in place,
    // so the interval, window size and scene checked below are those from before the calls.
    fe::test::LogRecorder log;
    director().setAnimationInterval(0);
    director().setDesignResolutionSize(0, 100);
    director().setFrameSize(-1, 5);
    director().runWithScene(nullptr);
    director().replaceScene(nullptr);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director().getWinSize(), Size(640, 1136));
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_EQ(log.countMentioning("Assert failed"), 5u);
}

/*
 * Drives fe::Scheduler by calling update() with chosen frame times, so no real clock is involved.
 * Each test owns its scheduler, which means nothing carries over between tests. Target counts the
 * calls it gets, and its onTick hook lets a test change the schedule from inside a callback. The
 * cases cover interval timers, keyed functions and per-frame updates, including what happens when
 * entries are added or removed in the middle of a frame.
 */
#include "Ref.h"
#include "Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fe;

namespace {
class Target : public Ref {
public:
    void tick(float dt) {
        ++ticks;
        dts.push_back(dt);
        // Runs after the count has gone up, so a hook that reads ticks already sees the current
        // call.
        if (onTick) onTick();
    }
    void other(float) { ++others; }
    int ticks = 0, others = 0;
    std::vector<float> dts;
    std::function<void()> onTick;
};

constexpr float kFrame = 1.0f / 60;

void run(Scheduler& s, float seconds, float frame = kFrame) {
    // Stopping half a frame early keeps rounding in t from adding or losing a step: one second at
    // the default frame gives 60 updates.
    for (float t = 0; t + frame / 2 < seconds; t += frame) s.update(frame);
}

// The cast fits a Target method to the scheduler's selector type, so use it only with a real
// Target. Each call gives an equal pointer, which is what lets unschedule() and isScheduled() find
// the entry.
SEL_SCHEDULE tick() {
    return static_cast<SEL_SCHEDULE>(&Target::tick);
}
}  // namespace

struct IntervalCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    float seconds;
    int expectedTicks;
};

class SchedulerIntervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SchedulerIntervals, FiresAsOftenAsIntervalRepeatAndDelayAllow) {
    const IntervalCase& c = GetParam();
    Scheduler s;
    Target t;
    s.schedule(tick(), &t, c.interval, c.repeat, c.delay, false);
    run(s, c.seconds);
    EXPECT_EQ(t.ticks, c.expectedTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerIntervals,
    ::testing::Values(IntervalCase{"everyFrame", 0, kRepeatForever, 0, 1, 60},
                      IntervalCase{"halfSecond", 0.5f, kRepeatForever, 0, 2, 4},
                      IntervalCase{"tenthOfASecond", 0.1f, kRepeatForever, 0, 1, 10},
                      IntervalCase{"repeatTwiceMeansThreeCalls", 0.1f, 2, 0, 5, 3},
                      IntervalCase{"delayFirst", 1, kRepeatForever, 0.5f, 2.6f, 3},
                      IntervalCase{"delayNotYetReached", 1, kRepeatForever, 0.5f, 0.4f, 0},
                      IntervalCase{"oneShotAfterDelay", 0, 0, 0.3f, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, ALongFrameFiresAnIntervalTimerOncePerWholeInterval) {
    Scheduler s;
    Target t;
    s.schedule(tick(), &t, 0.25f, kRepeatForever, 0, false);
    s.update(1.1f);
    EXPECT_EQ(t.ticks, 4);
    // Each catch-up call is given the interval, not the 1.1 seconds of the frame.
    EXPECT_FLOAT_EQ(t.dts.front(), 0.25f);
    s.update(0.15f);  // 0.1 left over + 0.15
    EXPECT_EQ(t.ticks, 5);
}

TEST(Scheduler, ALongFrameStopsAtTheRepeatCount) {
    Scheduler s;
    Target t;
    s.schedule(tick(), &t, 0.1f, 1, 0, false);
    s.update(5);
    // Fifty intervals fit into this frame, but a repeat count of 1 allows two calls, after which
    // the timer removes itself.
    EXPECT_EQ(t.ticks, 2);
    EXPECT_FALSE(s.isScheduled(tick(), &t));
}

TEST(Scheduler, UnschedulingInsideTheCallbackStopsAtOnceEvenInALongFrame) {
    Scheduler s;
    Target t;
    t.onTick = [&] { s.unschedule(tick(), &t); };
    s.schedule(tick(), &t, 0.1f, kRepeatForever, 0, false);
    s.update(1);
    // A second long frame shows that the removal lasts and no owed calls were kept.
    s.update(1);
    EXPECT_EQ(t.ticks, 1);
}

TEST(Scheduler, AOneShotMayScheduleItselfAgainFromItsCallback) {
    Scheduler s;
    Target t;
    t.onTick = [&] {
        // The finished one-shot must not take the new entry with the same selector and target away
        // with it. Calls 1 and 2 schedule again and call 3 does not, so the count ends at 3.
        if (t.ticks < 3) s.schedule(tick(), &t, 0, 0, 0.1f, false);
    };
    s.schedule(tick(), &t, 0, 0, 0.1f, false);
    run(s, 1);
    EXPECT_EQ(t.ticks, 3);
}

TEST(Scheduler, CallbacksMayRemoveOtherEntriesAndAddNewOnesForTheNextFrame) {
    Scheduler s;
    Target a, b, c;
    std::vector<std::string> order;
    a.onTick = [&] {
        order.push_back("a");
        s.unschedule(tick(), &b);
        s.schedule(tick(), &c, 0, kRepeatForever, 0, false);
    };
    b.onTick = [&] { order.push_back("b"); };
    c.onTick = [&] { order.push_back("c"); };
    s.schedule(tick(), &a, 0, 0, 0, false);
    s.schedule(tick(), &b, 0, kRepeatForever, 0, false);
    s.update(kFrame);
    // b was due later in this same frame, but a removed it first; c has to wait for the next
    // frame.
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST(Scheduler, UpdatesRunByPriorityThenTimers) {
    Scheduler s;
    std::vector<std::string> order;
    // These only lend their addresses, as four distinct targets.
    int x = 0, y = 0, z = 0, w = 0;
    s.schedule([&](float) { order.push_back("timer"); }, &w, "t", 0, kRepeatForever, 0, false);
    s.scheduleUpdate([&](float) { order.push_back("p5"); }, &x, 5, false);
    s.scheduleUpdate([&](float) { order.push_back("p-1"); }, &y, -1, false);
    s.scheduleUpdate([&](float) { order.push_back("p5b"); }, &z, 5, false);
    s.update(kFrame);
    // Lower priorities run first and equal ones in the order added. The timer comes last although
    // it was scheduled first.
    EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p5", "p5b", "timer"}));
}

TEST(Scheduler, AnUpdateAddedDuringTheFrameStartsNextFrame) {
    Scheduler s;
    int a = 0, b = 0, calls = 0;
    s.scheduleUpdate(
        [&](float) {
            // The check keeps the outer update from adding the inner one again in the second
            // frame.
            if (!s.hasUpdate(&b)) s.scheduleUpdate([&](float) { ++calls; }, &b, -10, false);
        },
        &a, 0, false);
    s.update(kFrame);
    EXPECT_EQ(calls, 0);
    s.update(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, ATimerScheduledByAnUpdateStartsWithTheNextFrame) {
    Scheduler s;
    Target t;
    int u = 0;
    s.scheduleUpdate(
        [&](float) {
            // Timers run after updates, so without a deliberate wait this one would fire in the
            // frame that created it.
            if (!s.isScheduled(tick(), &t)) s.schedule(tick(), &t, 0, kRepeatForever, 0, false);
        },
        &u, 0, false);
    s.update(kFrame);
    EXPECT_EQ(t.ticks, 0);
    s.update(kFrame);
    EXPECT_EQ(t.ticks, 1);
}

TEST(Scheduler, PausedTargetsWaitWithoutGatheringTime) {
    Scheduler s;
    Target t;
    s.schedule(tick(), &t, 0.5f, kRepeatForever, 0, false);
    s.pauseTarget(&t);
    run(s, 3);
    EXPECT_EQ(t.ticks, 0);
    s.resumeTarget(&t);
    run(s, 0.4f);
    EXPECT_EQ(t.ticks, 0);
    // 0.4 + 0.2 seconds pass the half-second mark once. Had the three paused seconds counted, the
    // timer would have fired right after resuming.
    run(s, 0.2f);
    EXPECT_EQ(t.ticks, 1);
}

TEST(Scheduler, KeyedFunctionsAndSelectorsOfOneTargetAreSeparate) {
    Scheduler s;
    Target t;
    int fn = 0;
    s.schedule([&](float) { ++fn; }, &t, "poll", 0, kRepeatForever, 0, false);
    s.schedule(tick(), &t, 0, kRepeatForever, 0, false);
    s.schedule(static_cast<SEL_SCHEDULE>(&Target::other), &t, 0, kRepeatForever, 0, false);
    s.update(kFrame);
    // Removes just the keyed function; both selectors of the same target go on to a second call.
    s.unschedule("poll", &t);
    s.update(kFrame);
    EXPECT_EQ(fn, 1);
    EXPECT_EQ(t.ticks, 2);
    EXPECT_EQ(t.others, 2);
    s.unscheduleAllForTarget(&t);
    s.update(kFrame);
    EXPECT_EQ(t.ticks, 2);
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST(Scheduler, SchedulingTheSamePairAgainRestartsIt) {
    Scheduler s;
    Target t;
    s.schedule(tick(), &t, 1, kRepeatForever, 0, false);
    run(s, 0.9f);
    s.schedule(tick(), &t, 1, kRepeatForever, 0, false);
    run(s, 0.9f);
    // Without a restart the two runs would add up to 1.8 seconds and the timer would have fired at
    // 1.
    EXPECT_EQ(t.ticks, 0);
    // The second call replaces the entry and does not add another beside it.
    EXPECT_EQ(s.timerCount(), 1u);
}

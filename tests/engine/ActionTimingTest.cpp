/*
 * Pins down in which frame an action ends and where the time left over in that frame goes, for
 * sequences, repeats, spawns, reversed actions and clones. Each test starts its actions on the
 * fixture's node and then steps frames of chosen length, some landing on step boundaries and some
 * straddling them. End states are often compared exactly, because a finished action should set its
 * final value and not a rounded one, while values part-way allow float tolerance.
 */
#include "ActionStage.h"
#include "Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fe::test {
namespace {

using ActionTiming = ActionStage;

// One chain of moves and the frame length to step it with. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores and must be unique in the suite.
struct MoveChainCase {
    const char* name;
    std::vector<float> durations;  // one MoveBy of (10, -5) each
    float dt;
    // The first frame whose running total reaches the sum of the durations. For 0.25 + 0.25 + 0.5
    // at 0.3 a frame, three frames give 0.9 and the fourth gives 1.2, so it is 4.
    int framesToFinish;
};

class MoveChain : public ActionStage, public ::testing::WithParamInterface<MoveChainCase> {};

// Checks the end from both sides: still running one frame before, finished on the expected one.
// The odd start (1, 2) shows that the moves are relative; three steps end at (31, -13).
TEST_P(MoveChain, SequenceOfMovesEndsExactlyOnItsSumInTheFrameThatReachesIt) {
    const auto& c = GetParam();
    std::vector<FiniteTimeAction*> steps;
    for (float d : c.durations) steps.push_back(MoveBy::create(d, {10, -5}));
    node->setPosition(1, 2);
    node->runAction(Sequence::create(steps));

    // When one frame covers the whole chain this runs no frames, and the assertion then checks the
    // state right after runAction.
    frames(c.framesToFinish - 1, c.dt);
    ASSERT_EQ(node->getNumberOfRunningActions(), 1u) << "finished a frame early";
    frame(c.dt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "still running after its sum";
    const float n = static_cast<float>(c.durations.size());
    EXPECT_EQ(node->getPosition(), Point(1 + 10 * n, 2 - 5 * n));
}

// In the sixty-frame case neither 1/60 nor 1/3 is exact in binary, so the chain must finish on
// frame 60 despite rounding in the sums. Zero-length steps still count as moves: that chain has
// four and ends at (41, -18).
INSTANTIATE_TEST_SUITE_P(
    Frames, MoveChain,
    ::testing::Values(MoveChainCase{"frames_divide_each_step", {0.5f, 0.5f}, 0.25f, 4},
                      MoveChainCase{"frame_spans_step_boundaries", {0.25f, 0.25f, 0.5f}, 0.3f, 4},
                      MoveChainCase{"one_frame_covers_all_steps", {0.1f, 0.2f, 0.3f}, 1.0f, 1},
                      MoveChainCase{
                          "sixty_frames_a_second", {1 / 3.f, 1 / 3.f, 1 / 3.f}, 1 / 60.f, 60},
                      MoveChainCase{"zero_length_steps_between", {0.5f, 0, 0, 0.5f}, 0.25f, 4}),
    [](const auto& info) { return info.param.name; });

// If the rest of the frame were dropped at the boundary, y would still be 0. Instead the second
// move gets 0.25 of its 1.0 s, a quarter of 10.
TEST_F(ActionTiming, FrameSpanningABoundaryCarriesTheRestIntoTheNextStep) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(1.0f, {0, 10})));
    frame(0.75f);  // 0.5 s of the first move, 0.25 s of the second
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getPositionY(), 2.5f);
}

TEST_F(ActionTiming, CallBackAfterAMoveRunsInTheFrameTheMoveEnds) {
    // Starts at a point the move never passes, so a callback that did not run cannot look like a
    // correct one.
    Point seen{-1, -1};
    int calls = 0;
    node->runAction(Sequence::create(MoveTo::create(0.5f, {40, 30}), CallFunc::create([&] {
                                         seen = node->getPosition();
                                         ++calls;
                                     })));
    frame(0.25f);
    EXPECT_EQ(calls, 0);
    frame(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, Point(40, 30));
}

// An empty first step must not use up a frame of its own.
TEST_F(ActionTiming, ZeroDelayLetsTheCallBackRunInTheFirstStep) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; })));
    EXPECT_EQ(calls, 0) << "actions start with the next frame, not during runAction";
    frame(1 / 60.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// With both the duration and the frame at zero, progress cannot be elapsed time divided by
// duration; the move has to go straight to its end.
TEST_F(ActionTiming, ZeroLengthMoveArrivesInTheFirstStep) {
    node->runAction(MoveTo::create(0, {7, 8}));
    frame(0);
    EXPECT_EQ(node->getPosition(), Point(7, 8));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct RepeatCase {
    const char* name;
    float dt;
};

class RepeatCount : public ActionStage, public ::testing::WithParamInterface<RepeatCase> {};

// The step after the repeat adds 100, so 103 proves three rounds and a single pass of the
// following step in one number. Even the smallest frames cover 3.3 s in 200 steps, well past the
// 0.3 s needed.
TEST_P(RepeatCount, CallBackInARepeatOfThreeFiresExactlyThreeTimes) {
    int calls = 0;
    node->runAction(Sequence::create(
        Repeat::create(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3),
        CallFunc::create([&] { calls += 100; })));
    frames(200, GetParam().dt);
    EXPECT_EQ(calls, 103);
}

// Frames that end right on a round are where a callback could be missed or fired twice; the 5 s
// frame has to run all three rounds inside one update.
INSTANTIATE_TEST_SUITE_P(Frames, RepeatCount,
                         ::testing::Values(RepeatCase{"small_frames", 1 / 60.f},
                                           RepeatCase{"frames_on_the_round", 0.1f},
                                           RepeatCase{"one_frame_for_all", 5.0f}),
                         [](const auto& info) { return info.param.name; });

// Four rounds of 0.3 s make 1.2 s. Seventeen frames of 0.07 reach only 1.19, so the eighteenth
// ends it.
TEST_F(ActionTiming, RepeatedMoveByMovesEachRoundAndEndsExactly) {
    node->runAction(Repeat::create(MoveBy::create(0.3f, {10, 1}), 4));
    EXPECT_EQ(framesUntilDone(node, 0.07f), 18);  // 1.2 s
    EXPECT_EQ(node->getPosition(), Point(40, 4));
}

// Compared exactly: repeated scaling must not leave a tiny error behind, so the last step has to
// set 1.0 itself.
TEST_F(ActionTiming, RepeatedPulseEndsOnItsRestingScale) {
    node->runAction(Repeat::create(
        Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)), 5));
    framesUntilDone(node, 1 / 60.f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
}

// The durations and frame lengths are exact in binary, so the totals carry no rounding and the
// eighth frame ends precisely on the sixth round.
TEST_F(ActionTiming, RepeatForeverCarriesTheLeftoverIntoTheNextRound) {
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++rounds; }))));
    frames(8, 0.375f);  // 3 s: six whole rounds, none lost to frame ends
    EXPECT_EQ(rounds, 6);
    EXPECT_EQ(node->getPositionX(), 60);
    frame(0.25f);  // half into the seventh
    EXPECT_EQ(rounds, 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 65);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A round of no length uses up no time, so carrying the leftover onward would loop forever. One
// run per frame is the limit that prevents it.
TEST_F(ActionTiming, RepeatForeverOfAnInstantRunsOnceAFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5, 1 / 60.f);
    EXPECT_EQ(calls, 5);
}

// The shorter members stop at their end values while the rotation goes on, at 0.75 of 90 = 67.5.
// Only when it ends at 1.0 s may the next move start, and that move ends with the third frame, at
// 2.0 s.
TEST_F(ActionTiming, SpawnEndsWithItsLongestMember) {
    int calls = 0;
    node->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(1.0f, 90),
                                       ScaleTo::create(0.25f, 2)),
                         MoveBy::create(1.0f, {0, 10}), CallFunc::create([&] { ++calls; })));
    frame(0.75f);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getRotation(), 67.5f);
    EXPECT_EQ(node->getPositionY(), 0) << "the step after the spawn started early";
    frame(0.75f);  // the spawn ends at 1.0, the move after it has 0.5 s
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5);
    frame(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Point(10, 10));
}

// The instant member counts as zero length. The spawn takes the maximum, 0.7, and the sequence
// around it adds 0.2 to give 0.9.
TEST_F(ActionTiming, SpawnDurationIsItsLongestMember) {
    auto* spawn =
        Spawn::create(DelayTime::create(0.2f), DelayTime::create(0.7f), Place::create({}));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.7f);
    EXPECT_FLOAT_EQ(Sequence::create(DelayTime::create(0.2f), spawn)->getDuration(), 0.9f);
}

// The new move gets none of the frame that created it, so it is at 0 after that frame, at 10 after
// the next and at 20 after the third.
TEST_F(ActionTiming, ActionRunDuringAFrameStartsWithTheNextFrame) {
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->runAction(MoveBy::create(0.2f, {20, 0}));
                                     })));
    frame(0.1f);
    EXPECT_EQ(node->getPositionX(), 0);
    frame(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    frame(0.1f);
    EXPECT_EQ(node->getPositionX(), 20);
}

// The reversed half undoes the steps in the opposite order. Forward and back run inside one outer
// sequence, so each reversed step starts from where the forward part left the node.
TEST_F(ActionTiming, ReversedSequenceReturnsToTheStart) {
    node->setPosition(5, 5);
    auto* go = Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.2f, 30),
                                ScaleBy::create(0.2f, 2, 4));
    auto* back = go->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(go, back));
    framesUntilDone(node, 0.05f);
    EXPECT_EQ(node->getPosition(), Point(5, 5));
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
}

// A move to a fixed point has no reverse and gives null. A null step makes the whole sequence
// null, so reversing a sequence that contains such a move gives null too, and callers have to
// check for it.
TEST_F(ActionTiming, SequenceWithAMissingStepIsRefused) {
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), nullptr}), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {}))->reverse(), nullptr);
}

// The copy is taken from an action that is already running, and both are stepped by the same
// frames, so each needs its own target and progress. The 0.5 s stepped exceeds the 0.4 s total, so
// both fades are complete.
TEST_F(ActionTiming, CloneRunsLikeTheOriginalOnAnotherNode) {
    auto* original = Sequence::create(MoveBy::create(0.2f, {3, 4}), FadeTo::create(0.2f, 100));
    RefPtr<Node> other = Node::create();
    root->addChild(other);
    node->runAction(original);
    other->runAction(original->clone());
    frames(10, 0.05f);
    EXPECT_EQ(other->getPosition(), node->getPosition());
    EXPECT_EQ(other->getOpacity(), 100);
    EXPECT_EQ(node->getOpacity(), 100);
}

}  // namespace
}  // namespace fe::test

/*
 * Checks that timed actions land exactly on their targets and follow the expected curve on the
 * way. One set of tests runs over every ease in a table, wrapping a move, a delay or a sequence;
 * others cover single curves, Bezier paths, rotation, and fades, tints and instant actions. Most
 * put an action on the stage's node, advance frames and read the node's properties. Curve tests
 * instead call the ease directly with a share of the time from 0 to 1.
 */
#include "ActionStage.h"
#include "Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace fe::test {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The function builds a fresh ease for each test, since an action carries the state
// of its run.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> wrap;
};

const EaseCase kEases[] = {
    {"in_rate_2", [](ActionInterval* a) { return EaseIn::create(a, 2); }},
    {"in_rate_1_3", [](ActionInterval* a) { return EaseIn::create(a, 1.3f); }},
    {"out_rate_2", [](ActionInterval* a) { return EaseOut::create(a, 2); }},
    {"out_rate_1_5", [](ActionInterval* a) { return EaseOut::create(a, 1.5f); }},
    {"in_out_rate_2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }},
    {"in_out_rate_1", [](ActionInterval* a) { return EaseInOut::create(a, 1); }},
    {"sine_in", [](ActionInterval* a) { return EaseSineIn::create(a); }},
    {"sine_out", [](ActionInterval* a) { return EaseSineOut::create(a); }},
    {"sine_in_out", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
    {"back_in", [](ActionInterval* a) { return EaseBackIn::create(a); }},
    {"back_out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
    {"back_in_out", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
    {"elastic_out", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
    {"bounce_out", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
};

class Ease : public ActionStage, public ::testing::WithParamInterface<EaseCase> {};

// The points have no exact binary form and are still compared exactly. An end worked out as start
// plus distance times share could miss by a rounding error.
TEST_P(Ease, EasedMoveStartsAndEndsExactlyOnItsPoints) {
    const Point from{3.3f, -7.1f}, to{123.4f, -56.7f};
    node->setPosition(from);
    ActionEase* ease = GetParam().wrap(MoveTo::create(0.7f, to));
    ASSERT_NE(ease, nullptr);
    node->runAction(ease);
    // A frame of no length applies the start of the curve, which must leave the node where it was.
    frame(0);
    EXPECT_EQ(node->getPosition(), from);
    framesUntilDone(node, 1 / 60.f);
    EXPECT_EQ(node->getPosition(), to);
}

// Samples just inside the ends, where a special case for exactly 0 or 1 cannot hide a jump. The
// tolerance leaves room for steep curves: a square-root ease gives √0.000001 = 0.001 there.
TEST_P(Ease, CurveMeetsItsEndPointsWithoutAJump) {
    // No node runs this ease, so the RefPtr is what keeps it alive.
    RefPtr<ActionEase> ease = GetParam().wrap(DelayTime::create(1));
    EXPECT_NEAR(ease->ease(1e-6f), 0, 2e-3f);
    EXPECT_NEAR(ease->ease(1 - 1e-6f), 1, 2e-3f);
}

// Back, elastic and bounce curves do not rise steadily, so the sequence may be carried over its
// middle more than once. The callback there must still fire once, and the last move must still
// finish.
TEST_P(Ease, EasedSequenceFiresItsCallBackOnceAndEndsOnItsLastStep) {
    int calls = 0;
    node->runAction(GetParam().wrap(Sequence::create(MoveTo::create(0.3f, {10, 0}),
                                                     CallFunc::create([&] { ++calls; }),
                                                     MoveTo::create(0.3f, {10, 20}))));
    framesUntilDone(node, 1 / 60.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Point(10, 20));
}

INSTANTIATE_TEST_SUITE_P(All, Ease, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two halves of an in-out curve have to join at (0.5, 0.5), or the motion would jump midway.
TEST(EaseCurve, InOutMeetsAtTheMiddle) {
    RefPtr<ActionEase> ease = EaseInOut::create(DelayTime::create(1), 3);
    EXPECT_FLOAT_EQ(ease->ease(0.5f), 0.5f);
    RefPtr<ActionEase> sine = EaseSineInOut::create(DelayTime::create(1));
    EXPECT_NEAR(sine->ease(0.5f), 0.5f, 1e-6f);
}

TEST(EaseCurve, BackOutOvershootsByAboutATenth) {
    RefPtr<ActionEase> ease = EaseBackOut::create(DelayTime::create(1));
    float peak = 0;
    // Samples the curve at each hundredth between the ends; the highest value is the overshoot
    // past 1.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, ease->ease(i / 100.f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
}

// Reversing turns the rate into its inverse. A quarter of the way in, rate 1/2 gives √0.25 = 0.5,
// where the original rate 2 would give 0.0625.
TEST(EaseCurve, ReverseOfEaseInIsEaseInOfTheReversedAction) {
    RefPtr<ActionEase> ease = EaseIn::create(MoveBy::create(1, {10, 0}), 2);
    RefPtr<ActionEase> back = ease->reverse();
    ASSERT_NE(back.get(), nullptr);
    EXPECT_NEAR(back->ease(0.25f), 0.5f, 1e-6f);  // rate 1/2
}

using Bezier = ActionStage;

// BezierTo takes its control points as absolute positions.
TEST_F(Bezier, BezierToEndsOnItsEndPointAndPassesTheCurveMiddle) {
    const Point p0{10, 10}, c1{-390, -390}, c2{300, -100}, end{300, 300};
    node->setPosition(p0);
    node->runAction(BezierTo::create(0.6f, {c1, c2, end}));
    frame(0.3f);
    // Half-way along a cubic curve the four points weigh 1, 3, 3 and 1 eighths, which gives (5,
    // -145) here.
    const Point mid = (p0 + c1 * 3 + c2 * 3 + end) / 8;
    EXPECT_TRUE(node->getPosition().fuzzyEquals(mid, 1e-3f));
    frame(0.3f);
    EXPECT_EQ(node->getPosition(), end);
}

// BezierBy takes offsets from the start, so (100, 50) plus (80, -20) ends at (180, 30).
TEST_F(Bezier, BezierByEndsOnTheStartPlusItsEndOffset) {
    node->setPosition(100, 50);
    node->runAction(BezierBy::create(0.5f, {{0, 100}, {50, 100}, {80, -20}}));
    framesUntilDone(node, 1 / 60.f);
    EXPECT_EQ(node->getPosition(), Point(180, 30));
}

TEST_F(Bezier, ReversedBezierByTravelsBackToTheStart) {
    node->setPosition(100, 50);
    auto* curve = BezierBy::create(0.5f, {{0, 100}, {50, 100}, {80, -20}});
    // The reversed curve starts where the first ends, so the pair comes back to (100, 50), within
    // rounding.
    node->runAction(Sequence::create(curve, curve->reverse()));
    framesUntilDone(node, 1 / 60.f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({100, 50}, 1e-4f));
}

struct TurnCase {
    const char* name;
    float from, to;
    float halfway;  // rotation half-way through
};

class Turn : public ActionStage, public ::testing::WithParamInterface<TurnCase> {};

// From 350 to 10 the short way is 20 degrees up, passing 360 half-way. From 725 to 0 it is 5
// degrees down, passing 722.5. The final angle is the number asked for, not an equal one such as
// 370 or 720. An exact half turn goes up.
TEST_P(Turn, RotateToTakesTheShorterWayAndEndsOnTheAngleAskedFor) {
    const auto& c = GetParam();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1, c.to));
    frame(0.5f);
    EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
    frame(0.5f);
    EXPECT_EQ(node->getRotation(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Angles, Turn,
                         ::testing::Values(TurnCase{"plain", 0, 72, 36},
                                           TurnCase{"negative", 22.9f, -27.7f, -2.4f},
                                           TurnCase{"across_zero_upward", 350, 10, 360},
                                           TurnCase{"across_zero_downward", 10, 350, 0},
                                           TurnCase{"whole_turns_before", 725, 0, 722.5f},
                                           TurnCase{"half_turn_goes_clockwise", 0, 180, 90}),
                         [](const auto& info) { return info.param.name; });

using PropertyAction = ActionStage;

TEST_F(PropertyAction, FadeTintAndSkewEndOnTheirValues) {
    node->setOpacity(204);
    node->setColor({10, 20, 30});
    // Three actions of different lengths run together, and the shorter ones must keep their end
    // values until the longest is done.
    node->runAction(Spawn::create(FadeOut::create(0.45f), TintTo::create(0.3f, 122, 122, 122),
                                  SkewTo::create(0.2f, 2.7f, -9.5f)));
    // Half of the 0.45 s fade takes the opacity from 204 to 102; a fade that began at 255 would
    // show about 128.
    frame(0.225f);
    EXPECT_NEAR(node->getOpacity(), 102, 1) << "a fade starts from the present opacity";
    framesUntilDone(node, 1 / 60.f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), (Color3B{122, 122, 122}));
    EXPECT_EQ(node->getSkewX(), 2.7f);
    EXPECT_EQ(node->getSkewY(), -9.5f);
}

// 250 + 20 stops at 255 and 5 - 20 at 0 instead of wrapping round in a byte; 100 + 10 is in range.
TEST_F(PropertyAction, TintByStaysWithinTheChannelRange) {
    node->setColor({250, 5, 100});
    node->runAction(TintBy::create(0.1f, 20, -20, 10));
    framesUntilDone(node, 1 / 60.f);
    EXPECT_EQ(node->getColor(), (Color3B{255, 0, 110}));
}

// Instant actions take no time, so one empty frame runs both steps of the first sequence.
TEST_F(PropertyAction, InstantsShowHideToggleAndPlace) {
    node->runAction(Sequence::create(Hide::create(), Place::create({4, 5})));
    frame(0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Point(4, 5));
    // The one-second delay holds back the reversed Hide, so it is the toggle alone that has made
    // the node visible when it is read.
    node->runAction(Sequence::create(ToggleVisibility::create(), DelayTime::create(1),
                                     Hide::create()->reverse()));
    frame(0);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace fe::test

/*
 * Checks how nodes convert points, order and own their children, pass opacity and colour down, and
 * carry timers and actions on and off the stage. The geometry and tree tests build free-standing
 * nodes and read the results straight back. The stage tests hang nodes under the fixture's scene
 * and step the director, since their time advances only through those calls. A node that must
 * outlive its removal is held in a RefPtr, and the autorelease pool is drained wherever a test
 * needs the last reference to go.
 */
#include "EngineTestSupport.h"
#include "MoveBy.h"
#include "Node.h"
#include "Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fe;
using fe::test::LogRecorder;
using fe::test::StageTest;

namespace {

// With the default anchor the position is where the local origin lands, which keeps the expected
// numbers simple. The result is a RefPtr, so the node survives a drain of the autorelease pool.
RefPtr<Node> makeNode(Size size, Point position, Point anchor = Point()) {
    RefPtr<Node> n = Node::create();
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setPosition(position);
    return n;
}

// Rotation and skew go through float sines and tangents, so exact equality would be too strict.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

// One transform and a pair of points that must map onto each other in both directions. The name
// becomes part of the test name.
struct TransformCase {
    const char* name;
    Point anchor;
    float scaleX, scaleY, rotation, skewX, skewY;
    Point local;
    Point world;
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

// A 100 × 50 node placed at (200, 300).
TEST_P(NodeTransform, CarriesLocalPointsToTheParentAndBack) {
    const TransformCase& c = GetParam();
    // The node has no parent, so its parent space is world space and the expected points can be
    // worked out from this one transform.
    auto n = makeNode(Size(100, 50), Point(200, 300), c.anchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setSkewX(c.skewX);
    n->setSkewY(c.skewY);
    expectNear(n->convertToWorldSpace(c.local), c.world);
    // The way back needs the inverse transform, so a row with a zero scale could not be used here.
    expectNear(n->convertToNodeSpace(c.world), c.local);
}

// In scaledAboutAnchor the point (100, 50) lies (50, 25) from the centre. Scaled by 2 and 3 that
// is (100, 75), and adding the position (200, 300) gives (300, 375). In rotatedAboutCentre the
// same offset turns to (-50, -25), giving (150, 275). A 45 degree skew has a tangent of 1, so 10
// points along one axis shift the other by 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"cornerAnchor", {0, 0}, 1, 1, 0, 0, 0, {10, 20}, {210, 320}},
        TransformCase{"centreAnchor", {0.5f, 0.5f}, 1, 1, 0, 0, 0, {50, 25}, {200, 300}},
        TransformCase{"scaledAboutAnchor", {0.5f, 0.5f}, 2, 3, 0, 0, 0, {100, 50}, {300, 375}},
        // Positive rotation turns clockwise: the node's +x axis points down.
        TransformCase{"rotatedClockwise", {0, 0}, 1, 1, 90, 0, 0, {10, 0}, {200, 290}},
        TransformCase{"rotatedAboutCentre", {0.5f, 0.5f}, 1, 1, 180, 0, 0, {100, 50}, {150, 275}},
        TransformCase{"skewX", {0, 0}, 1, 1, 0, 45, 0, {0, 10}, {210, 310}},
        TransformCase{"skewY", {0, 0}, 1, 1, 0, 0, 45, {10, 0}, {210, 310}},
        TransformCase{"mirrored", {0, 0}, -1, 1, 0, 0, 0, {10, 0}, {190, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodeGeometry, NestedNodesComposeTheirTransforms) {
    // The centre of outer sits at (100, 100) both in its own space and in the world. The origin of
    // inner is (-80, -70) from it, doubled to (-160, -140), so it must land at (-60, -40).
    auto outer = makeNode(Size(200, 200), Point(100, 100), Point(0.5f, 0.5f));
    outer->setScale(2);
    auto inner = makeNode(Size(10, 10), Point(20, 30));
    outer->addChild(inner);
    // inner's origin is (20, 30) in outer, which is 2× scaled about its centre (100,100).
    expectNear(inner->convertToWorldSpace(Point()),
               Point(100 + 2 * (20 - 100), 100 + 2 * (30 - 100)));
    expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(Point(3, 4))), Point(3, 4));
}

TEST(NodeGeometry, AnchorRelativeConversionsMeasureFromTheAnchor) {
    auto n = makeNode(Size(100, 50), Point(200, 300), Point(0.5f, 0.5f));
    expectNear(n->convertToNodeSpaceAR(Point(200, 300)), Point(0, 0));
    expectNear(n->convertToWorldSpaceAR(Point(10, 0)), Point(210, 300));
    // The node's corner is at (150, 275) and its anchor at (200, 300). The touch is therefore
    // (100, 50) from the corner and (50, 25) from the anchor.
    RefPtr<Touch> t = autoreleased(new Touch(1, Point(250, 325)));
    expectNear(n->convertTouchToNodeSpace(t.get()), Point(100, 50));
    expectNear(n->convertTouchToNodeSpaceAR(t.get()), Point(50, 25));
}

TEST(NodeGeometry, IgnoringTheAnchorPlacesTheCornerAtThePosition) {
    auto n = makeNode(Size(100, 50), Point(200, 300), Point(0.5f, 0.5f));
    // The corner now sits at (200, 300), which puts the centre at (250, 325). Half a turn about
    // that centre leaves the box where it was but carries the local origin to the opposite corner,
    // (300, 350).
    n->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(n->getBoundingBox(), Rect(200, 300, 100, 50));
    // The anchor still centres the rotation.
    n->setRotation(180);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.getMinX(), 200, 1e-3f);
    EXPECT_NEAR(r.getMinY(), 300, 1e-3f);
    expectNear(n->convertToWorldSpace(Point(0, 0)), Point(300, 350));
}

TEST(NodeGeometry, BoundingBoxIsTheTransformedContentInParentSpace) {
    auto n = makeNode(Size(100, 50), Point(200, 300), Point(0.5f, 0.5f));
    n->setScale(2);
    // The doubled size is 200 by 100, spread evenly about the anchor at (200, 300), so the lowest
    // corner is (100, 250). A quarter turn then swaps the two sides.
    EXPECT_EQ(n->getBoundingBox(), Rect(100, 250, 200, 100));
    n->setRotation(90);
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.size.width, 100, 1e-3f);
    EXPECT_NEAR(r.size.height, 200, 1e-3f);
}

TEST(NodeChildren, EqualZKeepsOrderOfArrivalAndReorderMovesToTheEnd) {
    RefPtr<Node> parent = Node::create();
    std::vector<RefPtr<Node>> kids;
    // Sorted by z this gives child 3 at -1, then 1 and 4 at 0, then 0 and 2 at 1. Children with
    // equal z stay in the order they were added.
    const int z[] = {1, 0, 1, -1, 0};
    for (int i = 0; i < 5; ++i) {
        kids.push_back(Node::create());
        kids.back()->setTag(i);
        parent->addChild(kids.back(), z[i]);
    }
    // Each tag is the child's creation index, so the list shows the current order of the children
    // directly.
    auto tags = [&] {
        std::vector<int> t;
        for (const auto& c : parent->getChildren()) t.push_back(c->getTag());
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 4, 0, 2}));
    parent->reorderChild(kids[1], 0);  // same z, arrives again: after 4
    EXPECT_EQ(tags(), (std::vector<int>{3, 4, 1, 0, 2}));
    // Changing z on the child itself must re-sort the parent's list just as reorderChild does.
    kids[3]->setLocalZOrder(5);
    EXPECT_EQ(tags(), (std::vector<int>{4, 1, 0, 2, 3}));
    EXPECT_EQ(parent->getChildByTag(2), kids[2].get());
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
}

TEST(NodeChildren, BadCallsAreLoggedAndChangeNothing) {
    LogRecorder log;
    RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create();
    a->addChild(b);
    a->addChild(nullptr);
    a->addChild(b);     // already a child
    c->addChild(b);     // has another parent
    // Accepting this would close a cycle, and a walk down the tree or up the parents would never
    // end.
    b->addChild(a);     // its own ancestor
    b->addChild(b);     // itself
    a->removeChild(c);  // not a child
    a->removeChild(nullptr);
    a->reorderChild(c, 3);
    a->removeChildByTag(77);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getParent(), a.get());
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    // Nine bad calls were made, and at least eight of them must log a failed assertion. The counts
    // above show that none of them changed the tree.
    EXPECT_GE(log.countMentioning("Assert failed"), 8u);
}

TEST(NodeChildren, RemovingAChildDetachesIt) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    // The third argument is the tag that the removal below looks up. The RefPtr keeps the child
    // alive once the parent has let go of it.
    parent->addChild(child, 0, 9);
    parent->removeChildByTag(9);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->addChild(child);  // may be added again
    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(NodeChildren, ChildrenDyingWithTheirParentLeaveNoDanglingParent) {
    RefPtr<Node> survivor = Node::create();
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(survivor);
    }
    // The pool may still hold a reference from create(), so leaving the scope is not enough. The
    // parent dies here at the latest, and its destructor must clear the child's parent pointer.
    AutoreleasePool::current().drain();
    EXPECT_EQ(survivor->getParent(), nullptr);
}

TEST(NodeOpacity, CascadingMultipliesDownTheTreeOnlyWhereEnabled) {
    RefPtr<Node> root = Node::create(), mid = Node::create(), leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);  // mid does not cascade
    mid->setCascadeOpacityEnabled(true);
    mid->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64. The leaf's own 255 leaves
    // that unchanged, and its own value is kept apart from the displayed one.
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getOpacity(), 255);
    RefPtr<Node> late = Node::create();
    mid->addChild(late);  // a newcomer takes the cascade at once
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    root->setCascadeOpacityEnabled(false);
    // Switching the cascade off must refresh the children at once, and mid falls back to its own
    // 128.
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
}

TEST(NodeColor, CascadingTintsChildren) {
    RefPtr<Node> root = Node::create(), leaf = Node::create();
    root->addChild(leaf);
    root->setCascadeColorEnabled(true);
    root->setColor(Color3B{255, 0, 128});
    leaf->setColor(Color3B{128, 255, 255});
    // Each channel multiplies on its own: 255 with 128 gives 128, 0 with 255 gives 0, and 128 with
    // 255 gives 128.
    EXPECT_EQ(leaf->getDisplayedColor(), (Color3B{128, 0, 128}));
    EXPECT_EQ(leaf->getColor(), (Color3B{128, 255, 255}));
}

// --- stage events, timers and leaving the stage

namespace {
// Counts timer calls and per-frame updates apart, and notes entering and leaving in order. Both
// overrides call the base first, without which the node would not take part in stage handling.
class Ticker : public Node {
public:
    static Ticker* create() { return autoreleased(new Ticker()); }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    void onEnter() override {
        Node::onEnter();
        events.push_back("enter");
    }
    void onExit() override {
        Node::onExit();
        events.push_back("exit");
    }
    int ticks = 0, updates = 0;
    std::vector<std::string> events;
};
}  // namespace

using NodeStage = StageTest;

TEST_F(NodeStage, EnteringAndLeavingReachesTheWholeSubtree) {
    RefPtr<Ticker> parent = Ticker::create();
    RefPtr<Ticker> child = Ticker::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    // Only the parent was added and removed, so the child's events show that both calls travelled
    // down the tree.
    EXPECT_EQ(child->events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(NodeStage, TimersOfANodeRemovedWithoutCleanupResumeWhenItComesBack) {
    RefPtr<Ticker> n = Ticker::create();
    scene->addChild(n);
    // One tick per half second gives 2 in the first second. The 2 seconds off stage must neither
    // tick nor be made up later, so one more second on stage gives 4 and not 8.
    n->schedule(&Ticker::tick, 0.5f);
    n->scheduleUpdate();
    director().step(1.0);
    EXPECT_EQ(n->ticks, 2);
    n->removeFromParentAndCleanup(false);
    director().step(2.0);
    EXPECT_EQ(n->ticks, 2);
    const int updates = n->updates;
    scene->addChild(n);
    director().step(1.0);
    EXPECT_EQ(n->ticks, 4);
    EXPECT_GT(n->updates, updates);
}

TEST_F(NodeStage, TimersOfANodeRemovedWithCleanupNeverFireAgain) {
    RefPtr<Ticker> n = Ticker::create();
    scene->addChild(n);
    n->schedule(&Ticker::tick, 0.5f);
    n->scheduleUpdate();
    director().step(0.5);
    // Unlike the call with false, this drops the timers for good. Had they survived the return,
    // the 3 seconds below would add 6 ticks to the single one from before.
    n->removeFromParent();
    scene->addChild(n);
    director().step(3.0);
    EXPECT_EQ(n->ticks, 1);
    EXPECT_FALSE(n->isScheduled(static_cast<SEL_SCHEDULE>(&Ticker::tick)));
}

TEST_F(NodeStage, TimersScheduledOffStageWaitForTheStage) {
    RefPtr<Ticker> n = Ticker::create();
    n->schedule(&Ticker::tick, 0.1f);
    // A timer already running would have ticked about 10 times here. The 2 ticks after entry show
    // that the waiting time is not counted.
    director().step(1.0);
    EXPECT_EQ(n->ticks, 0);
    scene->addChild(n);
    director().step(0.2);
    EXPECT_EQ(n->ticks, 2);
}

TEST_F(NodeStage, ANodeFreedWithTimersLeavesNoneBehind) {
    {
        RefPtr<Ticker> n = Ticker::create();
        scene->addChild(n);
        n->schedule(&Ticker::tick, 0);
        // Without cleanup the timer is still on record when the node dies, so the destructor has
        // to take it off the scheduler.
        n->removeFromParentAndCleanup(false);
    }
    AutoreleasePool::current().drain();
    director().step(0.5);  // would touch freed memory under the sanitizer
    EXPECT_EQ(director().getScheduler()->timerCount(), 0u);
}

namespace {
// Takes itself off the stage from inside its own call, dropping the last reference.
class Leaver : public Node {
public:
    static Leaver* create(bool* dead) {
        auto* l = autoreleased(new Leaver());
        l->_dead = dead;
        return l;
    }
    // The flags live outside the node, so the test can still read them once the node is gone.
    ~Leaver() override { *_dead = true; }
    void update(float) override { leave(); }
    void leave() {
        // The next statement reads members of this object after the scene has dropped it. That
        // works only if whoever made the call holds a reference until it returns.
        removeFromParent();
        *_aliveAfterRemoval = !*_dead;
    }
    bool* _dead = nullptr;
    // Neither flag is owned. This one is not set by create(), so it must be assigned before
    // leave() can run.
    bool* _aliveAfterRemoval = nullptr;
};
}  // namespace

TEST_F(NodeStage, ANodeLeavingInItsOwnUpdateOrCallbackLivesUntilTheCallReturns) {
    for (bool byCallback : {false, true}) {
        bool dead = false, aliveAfterRemoval = false;
        // A raw pointer on purpose: a RefPtr here would keep the node alive and the check for its
        // death would fail.
        Leaver* n = Leaver::create(&dead);
        n->_aliveAfterRemoval = &aliveAfterRemoval;
        scene->addChild(n);
        if (byCallback)
            n->scheduleCallback([n](float) { n->leave(); }, "leave");
        else
            n->scheduleUpdate();
        AutoreleasePool::current().drain();  // the scene holds the only reference
        director().stepFrame(1.0f / 60);
        EXPECT_TRUE(aliveAfterRemoval) << (byCallback ? "callback" : "update");
        EXPECT_TRUE(dead) << "released once the call is over";
    }
}

TEST_F(NodeStage, ActionsPauseOffStageAndStopForGoodWithCleanup) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    // The move covers 100 points in a second: 50 after half of it, nothing while off stage, 75
    // after another quarter. Cleanup then ends it there. The tolerance of 1 allows for stepping in
    // frames.
    n->runAction(MoveBy::create(1, Point(100, 0)));
    director().step(0.5);
    EXPECT_NEAR(n->getPositionX(), 50, 1);
    n->removeFromParentAndCleanup(false);
    director().step(2);
    EXPECT_NEAR(n->getPositionX(), 50, 1);
    // A paused action still counts as running, which is how the test tells pausing from stopping.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    director().step(0.25);
    EXPECT_NEAR(n->getPositionX(), 75, 1);
    n->removeFromParent();
    scene->addChild(n);
    director().step(1);
    EXPECT_NEAR(n->getPositionX(), 75, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeStage, AnActionStartedOffStageWaitsForTheStage) {
    RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(1, Point(0, 100)))->setTag(7);
    director().step(1);
    EXPECT_EQ(n->getPositionY(), 0);
    EXPECT_NE(n->getActionByTag(7), nullptr);
    scene->addChild(n);
    // Slightly more than the full second, so the action has surely finished and the end position
    // can be checked closely.
    director().step(1.1);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3f);
}

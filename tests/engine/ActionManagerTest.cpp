/*
 * Runs actions in two ways: through a node's own run and stop calls, stepped by the fixture's
 * frame(), and through an ActionManager built inside the test and stepped by update(). Both suite
 * names are aliases of ActionStage, so they share its running root, its child node and its leak
 * check. Each frame() ends by draining the autorelease pool, so a raw pointer may be used after a
 * frame only while a node, an action or a RefPtr still keeps the object. Callbacks here often
 * remove or restart the very thing being stepped, which is the hardest case for the manager's
 * list.
 */
#include "ActionStage.h"
#include "Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fe::test {
namespace {

using RunningActions = ActionStage;

// A node-keeping object whose member functions serve as call-backs.
class Listener : public Ref {
public:
    // The caller gets no reference of its own, so a test that reads the listener after a frame has
    // to hold it in a RefPtr.
    static Listener* create() { return autoreleased(new Listener()); }
    void done() { calls.push_back("done"); }
    void doneWith(Node* n) {
        calls.push_back("node");
        last = n;
    }
    // The data pointer is read as a C string, so it must point to zero-terminated text that still
    // exists when the action fires.
    void doneWithData(Node* n, void* data) {
        calls.push_back(static_cast<const char*>(data));
        last = n;
    }
    // Log of the calls in the order they came, with the data text itself standing for a data call.
    std::vector<std::string> calls;
    // Borrowed and meant for comparison only; it does not keep the node alive.
    Node* last = nullptr;
};

// Stopping one tag must leave the other action of the same node running. The move covers 100 in
// one second and is stopped at 0.5 s, so x stays at 50 while the rotation goes on to its full 90.
TEST_F(RunningActions, TaggedActionIsFoundAndStoppedByItsTag) {
    auto* fly = MoveBy::create(1, {100, 0});
    fly->setTag(101);
    auto* spin = RotateBy::create(1, 90);
    spin->setTag(104);
    node->runAction(fly);
    node->runAction(spin);
    EXPECT_EQ(node->getActionByTag(101), fly);
    EXPECT_EQ(node->getActionByTag(102), nullptr);

    frame(0.5f);
    node->stopActionByTag(101);
    EXPECT_EQ(node->getActionByTag(101), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50) << "the stopped move went on";
    EXPECT_EQ(node->getRotation(), 90);
}

// Both nodes carry an action with tag 123, so the lookup has to match the target as well as the
// tag.
TEST_F(RunningActions, StopByTagStopsOnlyThatNodesAction) {
    RefPtr<Node> other = Node::create();
    root->addChild(other);
    for (Node* n : {node.get(), other.get()}) {
        auto* a = MoveBy::create(1, {10, 0});
        a->setTag(123);
        n->runAction(a);
    }
    node->stopActionByTag(123);
    frame(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 10);
}

// The first frame completes the 0.1 s move and reaches the callback, which takes away the parent's
// reference while the sequence is still inside its step. Neither the counter nor the second move
// may run after that. The one child left under root is the fixture's node.
TEST_F(RunningActions, CallBackThatRemovesItsNodeMidSequenceEndsTheSequenceSafely) {
    int after = 0;
    Node* gem = Node::create();  // held only by its parent
    root->addChild(gem);
    gem->runAction(Sequence::create(
        MoveBy::create(0.1f, {5, 0}), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
        CallFunc::create([&] { ++after; }), MoveBy::create(0.1f, {5, 0})));
    frames(5, 0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

// All steps are instant, so a single frame could run all three rounds. The count of 1 shows that
// the repeat checks for the removal between rounds.
TEST_F(RunningActions, RemoveSelfInsideARepeatStopsAllRounds) {
    int rounds = 0;
    Node* badge = Node::create();
    root->addChild(badge);
    badge->runAction(Repeat::create(
        Sequence::create(CallFunc::create([&] { ++rounds; }), RemoveSelf::create()), 3));
    frame(0.1f);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

// The second callback is due in the same step as the first, so the old sequence has to notice at
// once that it was stopped. The new move is added during the update and waits for the next frame,
// hence one running action after the first frame and arrival at (9, 9) after the second.
TEST_F(RunningActions, CallBackThatStopsAndRestartsTheNodeRunsOnlyTheNewActions) {
    int oldSteps = 0;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(MoveTo::create(0.1f, {9, 9}));
                                     }),
                                     CallFunc::create([&] { ++oldSteps; })));
    frame(0.1f);
    EXPECT_EQ(oldSteps, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.1f);
    EXPECT_EQ(node->getPosition(), Point(9, 9));
}

// The action stops and reruns itself from inside its own step, so the outer step must not go on to
// finish the freshly started run. The first pass ends at x = 10 and the second, started from
// there, at x = 20. The early return on the second call keeps this from restarting without end.
TEST_F(RunningActions, CallBackThatRunsItsOwnSequenceAgainRestartsItCleanly) {
    int calls = 0;
    Action* again = nullptr;
    // The lambda captures the variable by reference because it is assigned only when runAction
    // returns, which is before the first frame can call it.
    again = node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] {
                                                 if (++calls > 1) return;
                                                 node->stopAction(again);
                                                 node->runAction(again);
                                             })));
    frame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    frames(3, 0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
}

// Removal without cleanup keeps the action but freezes its clock. It stands at 25 after 0.25 s,
// ten frames off stage add nothing, and the remaining 0.75 s bring it to 100. The fixture's RefPtr
// keeps the node alive while it has no parent.
TEST_F(RunningActions, ActionsPauseOffStageAndGoOnWhenBack) {
    node->runAction(MoveBy::create(1, {100, 0}));
    frame(0.25f);
    node->removeFromParentAndCleanup(false);
    frames(10, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    root->addChild(node);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    frames(3, 0.25f);
    EXPECT_EQ(node->getPositionX(), 100);
}

// The four frames before the node is added last one second, twice the length of the move, so any
// progress off stage would show in x.
TEST_F(RunningActions, ActionRunOffStageWaitsForTheStage) {
    RefPtr<Node> loose = Node::create();
    loose->runAction(MoveTo::create(0.5f, {10, 0}));
    frames(4, 0.25f);
    EXPECT_EQ(loose->getPositionX(), 0);
    root->addChild(loose);
    frames(2, 0.25f);
    EXPECT_EQ(loose->getPositionX(), 10);
}

// The counterpart of removal without cleanup: adding the node back finds nothing to resume,
// although a full second passes.
TEST_F(RunningActions, RemovalWithCleanupDropsTheActionsForGood) {
    node->runAction(MoveBy::create(1, {100, 0}));
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    root->addChild(node);
    frame(1);
    EXPECT_EQ(node->getPositionX(), 0);
}

// Covers each form of member callback, with the last one going through the selector macro. Instant
// steps need no time, so a single frame of zero length runs all four in order.
TEST_F(RunningActions, MemberCallBacksReceiveTheNodeAndTheData) {
    RefPtr<Listener> listener = Listener::create();
    // A writable array, because a string literal is const and does not convert to the void pointer
    // that the data callback takes.
    static char text[] = "120";
    node->runAction(
        Sequence::create(CallFunc::create(listener.get(), &Listener::done),
                         CallFuncN::create(listener.get(), &Listener::doneWith),
                         CallFuncND::create(listener.get(), &Listener::doneWithData, text),
                         CallFunc::create(listener.get(), callfunc_selector(Listener::done))));
    frame(0);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"done", "node", "120", "done"}));
    EXPECT_EQ(listener->last, node.get());
}

// The delay ends in the second frame, after the first drain. The listener is not read afterwards,
// since the finished action may have dropped the last reference to it.
TEST_F(RunningActions, CallBackObjectStaysAliveUntilItsCall) {
    Listener* listener = Listener::create();  // nobody else keeps it
    node->runAction(Sequence::create(DelayTime::create(0.2f),
                                     CallFuncN::create(listener, &Listener::doneWith)));
    frame(0.1f);  // the pool has drained: only the call-back holds the listener
    frame(0.1f);
    SUCCEED() << "no use after free (checked under the sanitizers)";
}

// The delay leaves the count by itself when it ends; the endless rotation leaves only when it is
// stopped.
TEST_F(RunningActions, FinishedActionsAreReleasedAndCountsDrop) {
    node->runAction(DelayTime::create(0.1f));
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frame(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

using Manager = ActionStage;

// The nodes alternate b, a, b, so a manager that grouped actions by target would give 132 instead.
TEST_F(Manager, ActionsRunInTheOrderTheyWereAdded) {
    ActionManager manager;
    std::string order;
    RefPtr<Node> a = Node::create(), b = Node::create();
    manager.addAction(CallFunc::create([&] { order += "1"; }), b, false);
    manager.addAction(CallFunc::create([&] { order += "2"; }), a, false);
    manager.addAction(CallFunc::create([&] { order += "3"; }), b, false);
    manager.update(0);
    EXPECT_EQ(order, "123");
}

// The last argument of addAction adds the target already paused. Time spent paused is not made up
// later: of three updates of 0.5 s only the middle one counts, which gives x = 5.
TEST_F(Manager, PausedTargetKeepsItsActionsStill) {
    ActionManager manager;
    RefPtr<Node> a = Node::create();
    manager.addAction(MoveBy::create(1, {10, 0}), a, true);
    manager.update(0.5f);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_TRUE(manager.isTargetPaused(a));
    manager.resumeTarget(a);
    manager.update(0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 5);
    manager.pauseTarget(a);
    manager.update(0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 5);
    manager.removeAllActionsFromTarget(a);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 0u);
}

// The pointer is captured by reference because it is still null when the lambda is made. The
// removal happens while update() is stepping this same entry, so the manager has to cope with its
// list changing under it.
TEST_F(Manager, ActionRemovingItselfDuringItsStepIsSafe) {
    ActionManager manager;
    RefPtr<Node> a = Node::create();
    Action* self = nullptr;
    self = CallFunc::create([&] { manager.removeAction(self); });
    manager.addAction(self, a, false);
    manager.update(0);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 0u);
}

// The second add must leave the existing entry as it is, so the action is counted once and the
// move ends at 10.
TEST_F(Manager, AddingARunningActionTwiceIsRefused) {
    ActionManager manager;
    RefPtr<Node> a = Node::create();
    auto* move = MoveBy::create(1, {10, 0});
    manager.addAction(move, a, false);
    manager.addAction(move, a, false);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 1u);
    manager.update(1);
    EXPECT_EQ(a->getPositionX(), 10);
}

// Stopping most nodes' actions between frames compacts the list; the rest must keep their
// order, their tags and their counts, and a node whose actions stopped must hold none.
TEST_F(Manager, StoppingManyNodesKeepsTheOthersInOrder) {
    ActionManager manager;
    std::vector<RefPtr<Node>> nodes;
    std::string order;
    for (int i = 0; i < 200; ++i) {
        nodes.emplace_back(Node::create());
        // The index is captured by value, since the loop variable is gone by the time the action
        // runs.
        auto* note = CallFunc::create([&order, i] { order += std::to_string(i) + ","; });
        auto* spin = RepeatForever::create(RotateBy::create(1, 90));
        spin->setTag(7);
        manager.addAction(spin, nodes.back(), false);
        manager.addAction(note, nodes.back(), false);
    }
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        // Keeps every fourth node, 3, 7, 11 and so on, so 300 of the 400 actions go and gaps open
        // all through the list.
        if (i % 4 != 3)
            manager.removeAllActionsFromTarget(nodes[i]);
        else
            expected += std::to_string(i) + ",";
    }
    for (int i = 0; i < 200; ++i) {
        const bool kept = i % 4 == 3;
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(nodes[i]), kept ? 2u : 0u) << i;
        EXPECT_EQ(manager.getActionByTag(7, nodes[i]) != nullptr, kept) << i;
    }
    // The notes are instant and finish in this update, leaving each kept node with its rotation
    // alone. That is why removing tag 7 then takes node 3 to zero while node 7 still has one.
    manager.update(0);
    EXPECT_EQ(order, expected);
    manager.removeActionByTag(7, nodes[3]);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(nodes[3]), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(nodes[7]), 1u);
}

}  // namespace
}  // namespace fe::test

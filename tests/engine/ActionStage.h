#pragma once
// Shared by the action tests: a running root node on the director's action manager,
// frames stepped by hand, and a leak check when the test ends.
#include "ActionManager.h"
#include "AutoreleasePool.h"
#include "Director.h"
#include "Node.h"
#include "Ref.h"
#include "RefPtr.h"

#include <gtest/gtest.h>

namespace fe::test {

class ActionStage : public ::testing::Test {
protected:
    void SetUp() override {
        AutoreleasePool::current().drain();
        _liveBefore = Ref::liveCount();
        root = Node::create();
        root->onEnter();
        node = Node::create();
        root->addChild(node);
    }
    void TearDown() override {
        node = nullptr;
        root->onExit();
        root->cleanup();
        root = nullptr;
        AutoreleasePool::current().drain();
        EXPECT_EQ(Ref::liveCount(), _liveBefore) << "objects leaked by the test";
    }

    static ActionManager& actions() { return *Director::getInstance().getActionManager(); }

    // One frame of the animation system, then the frame's end (the pool drains).
    void frame(float dt) {
        actions().update(dt);
        AutoreleasePool::current().drain();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Steps frames of dt until the action is no longer running; returns how many.
    int framesUntilDone(Node* target, float dt, int limit = 10000) {
        int n = 0;
        while (target->getNumberOfRunningActions() > 0 && n < limit) {
            frame(dt);
            ++n;
        }
        return n;
    }

    RefPtr<Node> root;  // on stage for the whole test
    RefPtr<Node> node;  // a child of root
private:
    int64_t _liveBefore = 0;
};

}  // namespace fe::test

// A node that promises where its subtree draws is skipped whole, after one bounds test,
// while that place is off screen; nodes without the promise are visited as before.
#include "EngineTestSupport.h"
#include "LayerColor.h"
#include "SceneDump.h"

#include <gtest/gtest.h>

using namespace fe;
using fe::test::StageTest;

namespace {

// Counts how often the visit reaches it.
class CountedNode : public Node {
public:
    static CountedNode* create() { return autoreleased(new CountedNode()); }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool dirty) override {
        ++visits;
        Node::visit(renderer, parentToWorld, dirty);
    }
    int visits = 0;
};

class Culling : public StageTest {
protected:
    // A 100-point group with a box and a counted child, its promise covering both.
    Node* group(Point at, Node* parent) {
        Node* g = Node::create();
        g->setPosition(at);
        g->setContentSize(Size(100, 100));
        g->setSubtreeBounds(Rect(-10, -10, 120, 120));
        auto* box = LayerColor::create(Color4B(9, 0, 0, 255), 100, 100);
        g->addChild(box);
        counted = CountedNode::create();
        box->addChild(counted);
        parent->addChild(g);
        return g;
    }
    size_t drawsNow() {
        director().stepFrame(1.0f / 60);
        return recording().draws().size();
    }
    CountedNode* counted = nullptr;
};

}  // namespace

TEST_F(Culling, ASubtreeWhollyOffScreenIsNotVisitedAtAll) {
    Node* g = group(Point(100, 2000), scene);
    EXPECT_EQ(drawsNow(), 0u);
    EXPECT_EQ(counted->visits, 0);
    // Back on screen, and just touching the screen through its margin.
    g->setPosition(Point(100, 100));
    EXPECT_EQ(drawsNow(), 1u);
    EXPECT_EQ(counted->visits, 1);
    g->setPosition(Point(-105, 100));  // the box is off, the promised margin is not
    drawsNow();
    EXPECT_EQ(counted->visits, 2);
    g->setPosition(Point(-111, 100));
    drawsNow();
    EXPECT_EQ(counted->visits, 2);
}

TEST_F(Culling, ThePromisedPlaceFollowsTheAncestorsTransforms) {
    Node* holder = Node::create();
    scene->addChild(holder);
    group(Point(0, 1000), holder);
    EXPECT_EQ(drawsNow(), 1u);  // 1000 to 1110 is on a 1136-point screen
    holder->setScale(2);        // now 2000 to 2220
    EXPECT_EQ(drawsNow(), 0u);
    holder->setPosition(Point(0, -1500));
    EXPECT_EQ(drawsNow(), 1u);
}

TEST_F(Culling, WithoutAPromiseChildrenAreVisitedWhereverTheParentIs) {
    Node* g = group(Point(100, 2000), scene);
    g->setSubtreeBounds(Rect());
    drawsNow();
    EXPECT_EQ(counted->visits, 1);
    EXPECT_EQ(g->getSubtreeBounds(), Rect());
}

TEST_F(Culling, TheSceneDumpStillSeesCulledNodes) {
    group(Point(100, 5000), scene);
    const auto dump = dumpSceneTree(scene);
    EXPECT_NE(dump.dump().find("LayerColor"), std::string::npos);
    drawsNow();
    EXPECT_EQ(counted->visits, 1);  // the dump's own visit
}

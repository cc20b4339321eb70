/*
 * Builds small scenes on the fixture's stage, steps the director by one frame and inspects the
 * draw records that frame left in the recording. Nodes are added under scene first, since a record
 * exists only for what was drawn during a step. Several tests give each box its own red value,
 * which then serves as its identity when order or presence is checked. The label tests mostly read
 * layout straight from the label, without drawing.
 */
#include "ClippingNode.h"
#include "DrawNode.h"
#include "EngineTestSupport.h"
#include "FontTable.h"
#include "LabelTTF.h"
#include "LayerColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fe;
using fe::test::StageTest;

namespace {
class Rendering : public StageTest {
protected:
    // Returns a reference to the recording's list, which covers the latest frame only, so read the
    // records before stepping again.
    const std::vector<DrawRecord>& frame() {
        director().stepFrame(1.0f / 60);
        return recording().draws();
    }
    // The origin of r is relative to the parent, not to the stage, which matters for nested boxes.
    LayerColor* box(Color4B color, Rect r, Node* parent, int z = 0) {
        LayerColor* l = LayerColor::create(color, r.size.width, r.size.height);
        l->setPosition(r.origin);
        parent->addChild(l, z);
        return l;
    }
};

std::vector<unsigned char> reds(const std::vector<DrawRecord>& draws) {
    std::vector<unsigned char> out;
    for (auto& d : draws) out.push_back(d.color.r);
    return out;
}
}  // namespace

TEST_F(Rendering, DrawsInPainterOrderByZThenArrivalWithNegativeZUnderTheParent) {
    LayerColor* parent = box(Color4B(1, 0, 0, 255), Rect(0, 0, 100, 100), scene);
    box(Color4B(2, 0, 0, 255), Rect(0, 0, 10, 10), parent, 1);
    box(Color4B(3, 0, 0, 255), Rect(0, 0, 10, 10), parent, -1);
    box(Color4B(4, 0, 0, 255), Rect(0, 0, 10, 10), parent, 1);
    box(Color4B(5, 0, 0, 255), Rect(0, 0, 10, 10), parent, 0);
    // 3 has a negative z and comes before its parent 1. Then 5 follows with z 0, and 2 and 4 share
    // z 1, so they keep the order in which they were added.
    EXPECT_EQ(reds(frame()), (std::vector<unsigned char>{3, 1, 5, 2, 4}));
}

TEST_F(Rendering, HiddenSubtreesAndOffScreenNodesAreNotDrawn) {
    LayerColor* hidden = box(Color4B(1, 0, 0, 255), Rect(0, 0, 100, 100), scene);
    box(Color4B(2, 0, 0, 255), Rect(0, 0, 10, 10), hidden);
    // Box 2 is visible itself and lies on screen, so it can only drop out through its parent.
    hidden->setVisible(false);
    box(Color4B(3, 0, 0, 255), Rect(-200, 0, 100, 100), scene);   // left of the screen
    box(Color4B(4, 0, 0, 255), Rect(0, 1200, 100, 100), scene);   // above it
    box(Color4B(5, 0, 0, 255), Rect(-50, -50, 100, 100), scene);  // half on screen
    Node* offScreenParent = box(Color4B(6, 0, 0, 255), Rect(700, 0, 10, 10), scene);
    // Its world x is 700 - 700 = 0. Skipping the whole subtree of an off-screen parent would
    // wrongly lose it, so the screen test has to be made per node, unlike visibility.
    box(Color4B(7, 0, 0, 255), Rect(-700, 0, 10, 10), offScreenParent);  // back on screen
    EXPECT_EQ(reds(frame()), (std::vector<unsigned char>{5, 7}));
}

TEST_F(Rendering, RecordsWorldCornersAndDisplayedColour) {
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2);
    // Without cascading, the holder's opacity would not reach the layer and the recorded alpha
    // would be 128.
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(128);
    scene->addChild(holder);
    LayerColor* l = box(Color4B(10, 20, 30, 255), Rect(5, 5, 10, 20), holder);
    l->setOpacity(128);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    const DrawRecord& d = draws[0];
    EXPECT_EQ(d.className, "LayerColor");
    EXPECT_FALSE(d.textured);
    // The holder's scale applies to the child's offset as well as its size: 100 + 2 * 5 = 110 and
    // 200 + 2 * 5 = 210. The opposite corner adds 2 * 10 and 2 * 20, giving 130 and 250.
    EXPECT_EQ(d.corners[0], Point(110, 210));
    EXPECT_EQ(d.corners[3], Point(130, 250));
    // The two opacities multiply: 128 * 128 / 255 is about 64.
    EXPECT_EQ(d.color, Color4B(10, 20, 30, 64));
    EXPECT_EQ(d.bounds(), Rect(110, 210, 20, 40));
}

TEST_F(Rendering, ClippedChildrenCarryTheClipAndTheStencilIsNotShown) {
    DrawNode* stencil = DrawNode::create();
    std::vector<Point> square{{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    stencil->drawPolygon(square, Color4F{1, 1, 1, 1}, 0, Color4F{});
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(true);
    clip->setPosition(100, 100);
    scene->addChild(clip);
    box(Color4B(1, 0, 0, 255), Rect(0, 0, 10, 10), clip);
    box(Color4B(2, 0, 0, 255), Rect(0, 0, 10, 10), scene);
    const auto& draws = frame();
    // Only the two boxes count; the stencil's own drawing appears in the clip record and not in
    // this list.
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_EQ(draws[0].clips.size(), 1u);
    const ClipRecord& c = draws[0].clips[0];
    EXPECT_EQ(c.kind, ClipInfo::Kind::Stencil);
    EXPECT_EQ(c.className, "ClippingNode");
    EXPECT_EQ(c.stencilDraws, (std::vector<std::string>{"DrawNode"}));
    // The stencil's corners are recorded in world space: the 50 by 50 square moved by the clipping
    // node's position.
    EXPECT_EQ(c.corners[0], Point(100, 100));
    EXPECT_EQ(c.corners[3], Point(150, 150));
    EXPECT_FLOAT_EQ(c.alphaThreshold, 0.05f);
    EXPECT_TRUE(c.inverted);
    // The clip must end with the clipping node's children and not leak to the sibling drawn next.
    EXPECT_TRUE(draws[1].clips.empty());
    EXPECT_EQ(recording().clipErrors(), 0);
}

TEST_F(Rendering, TheStencilLivesOnStageWithItsClippingNode) {
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    // The test never adds the stencil to the scene, so it can only be running because its clipping
    // node passed that on.
    EXPECT_TRUE(stencil->isRunning());
    // Passing false leaves out the cleanup, so leaving the stage must be enough to stop the
    // stencil.
    clip->removeFromParentAndCleanup(false);
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(Rendering, DrawNodeTrianglesFollowTheNodeAndItsOpacity) {
    DrawNode* dn = DrawNode::create();
    dn->setPosition(10, 10);
    dn->drawSegment(Point(0, 0), Point(100, 0), 2, Color4F{1, 0, 0, 1});
    dn->drawDot(Point(50, 50), 5, Color4F{0, 1, 0, 1});
    dn->setOpacity(51);
    scene->addChild(dn);
    const auto& draws = frame();
    // The segment and the dot end up in one record, so its bounds cover both shapes.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, DrawRecord::Kind::Triangles);
    EXPECT_EQ(draws[0].vertices.size() % 3, 0u);
    Rect b = draws[0].bounds();
    EXPECT_NEAR(b.getMinX(), 8, 1e-3f);  // the round cap reaches 2 left of the start
    // The segment ends at 10 + 100, and its cap adds the radius of 2.
    EXPECT_NEAR(b.getMaxX(), 112, 1e-3f);
    EXPECT_NEAR(b.getMaxY(), 65, 1e-3f);  // the dot's top
    EXPECT_EQ(draws[0].color.a, 51);
    dn->clear();
    // A cleared node leaves no record at all, not one with zero vertices.
    EXPECT_TRUE(frame().empty());
}

TEST_F(Rendering, LabelsAreSizedByTheFontAndRecordTheirText) {
    LabelTTF* one = LabelTTF::create("Level 12", "Arial", 28);
    LabelTTF* two = LabelTTF::create("Level 12\nLevel 13", "Arial", 28);
    LabelTTF* big = LabelTTF::create("Level 12", "Arial", 56);
    ASSERT_TRUE(one && two && big);
    EXPECT_GT(one->getContentSize().width, 28 * 2);
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1);
    // Glyph widths need not scale exactly with the font size, so a tenth of the smaller width is
    // allowed.
    EXPECT_NEAR(big->getContentSize().width, 2 * one->getContentSize().width,
                one->getContentSize().width * 0.1f);
    EXPECT_FALSE(one->getFontFile().empty());
    one->setPosition(320, 500);
    scene->addChild(one);
    // Asks the recording anew on each call, so it can be defined before the frame is stepped.
    auto labels = [&] { return recording().drawsOf("LabelTTF"); };
    frame();
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0]->text, "Level 12");
}

TEST_F(Rendering, ALabelInABoxWrapsAndAligns) {
    LabelTTF* l = LabelTTF::create("one two three four five six", "Marker Felt", 28, Size(150, 200),
                                   TextHAlignment::Center, TextVAlignment::Center);
    ASSERT_TRUE(l);
    // The label keeps the size of the given box, whatever space the text fills.
    EXPECT_EQ(l->getContentSize(), Size(150, 200));
    ASSERT_GT(l->getLines().size(), 1u);
    for (const auto& line : l->getLines()) {
        EXPECT_LE(line.width, 150);
        EXPECT_NEAR(line.x, (150 - line.width) / 2, 0.5f);
        // The space at which a line was broken must not open the next one.
        EXPECT_EQ(line.text.front() == ' ', false);
    }
    const float textHeight = l->getLineHeight() * l->getLines().size();
    // The lines are centred as one block and y grows upwards: a block 120 high in the 200 high box
    // has its top at 160.
    EXPECT_NEAR(l->getLines().front().top, (200 + textHeight) / 2, 0.5f);
}

TEST_F(Rendering, CjkTextUsesAFontWithThoseGlyphs) {
    // The text takes part in the choice of font, so asking for Arial can give another file when
    // the glyphs call for it.
    const std::string file = FontTable::getInstance().fileFor("Arial", "\xe5\x85\xb3\xe5\x8d\xa1");
    EXPECT_NE(file.find("Droid"), std::string::npos);
    // Four characters of about 20 units each cannot fit in a width of 45, and there is no space to
    // break at.
    LabelTTF* l = LabelTTF::create("\xe5\x85\xb3\xe5\x8d\xa1\xe5\x85\xb3\xe5\x8d\xa1", "Arial", 20,
                                   Size(45, 0), TextHAlignment::Left);
    ASSERT_TRUE(l);
    EXPECT_GE(l->getLines().size(), 2u);  // CJK breaks between characters
}

/*
 * Places sprites, nine-slice sprites and atlas labels in a scene, runs a frame and compares the
 * recorded draws with corners and texture coordinates worked out by hand. The fixture loads one 64
 * × 32 sheet, place adds a node to the scene, and frame returns what the renderer was given.
 * Screen y runs up while texture v runs down, so the bottom corners of an upright picture carry
 * the larger v. A node has to be in the scene before frame is called for it to be drawn.
 */
#include "LabelAtlas.h"
#include "PictureBytes.h"
#include "Scale9Sprite.h"
#include "Sprite.h"
#include "StageResourceTest.h"

#include <gtest/gtest.h>

namespace {

using fe::Point;
using fe::Rect;
using fe::Size;

constexpr float kEps = 1e-4f;

// Points are compared in the order bottom-left, bottom-right, top-left, top-right. Only as many
// corners are checked as the list holds, so callers pass all four.
void expectCorners(const fe::DrawRecord& d, std::initializer_list<Point> want) {
    int i = 0;
    for (Point p : want) {
        EXPECT_TRUE(d.corners[i].fuzzyEquals(p, kEps))
            << "corner " << i << ": " << d.corners[i].x << "," << d.corners[i].y;
        ++i;
    }
}

void expectTexCoords(const fe::DrawRecord& d, std::initializer_list<Point> want) {
    int i = 0;
    for (Point p : want) {
        EXPECT_TRUE(d.texCoords[i].fuzzyEquals(p, kEps))
            << "tex " << i << ": " << d.texCoords[i].x << "," << d.texCoords[i].y;
        ++i;
    }
}

class SpriteDraw : public fe::test::StageResourceTest {
protected:
    void SetUp() override {
        // The base class empties the texture cache, so the sheet can only be loaded after it. The
        // fatal assertion keeps the test body from running with a null texture.
        StageResourceTest::SetUp();
        put("sheet.png", fe::test::solidPng(64, 32, 255, 255, 255, 255));
        texture = fe::TextureCache::getInstance()->addImage("sheet.png");
        ASSERT_NE(texture, nullptr);
    }
    fe::Sprite* place(fe::Sprite* s, Point at) {
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    fe::Texture2D* texture = nullptr;
};

TEST_F(SpriteDraw, PlainRegionUsesItsTextureCoordinatesAndCentresOnTheAnchor) {
    place(fe::Sprite::createWithTexture(texture, Rect(8, 4, 16, 8)), Point(100, 100));
    auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].className, "Sprite");
    // 16 × 8 around (100, 100): x from 100 - 8 to 100 + 8, y from 100 - 4 to 100 + 4.
    expectCorners(draws[0], {{92, 96}, {108, 96}, {92, 104}, {108, 104}});
    // bottom-left, bottom-right, top-left, top-right; v runs down the texture
    expectTexCoords(draws[0], {{8 / 64.f, 12 / 32.f},
                               {24 / 64.f, 12 / 32.f},
                               {8 / 64.f, 4 / 32.f},
                               {24 / 64.f, 4 / 32.f}});
}

TEST_F(SpriteDraw, RotatedFrameReadsItsRegionTurnedBack) {
    // Drawn 16 × 4; stored turned clockwise as 4 wide, 16 high at (20, 2).
    auto* frame_ =
        fe::SpriteFrame::createWithTexture(texture, Rect(20, 2, 16, 4), true, Point(), Size(16, 4));
    fe::Sprite* s = place(fe::Sprite::createWithSpriteFrame(frame_), Point(50, 50));
    EXPECT_EQ(s->getContentSize(), Size(16, 4));
    auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    expectCorners(draws[0], {{42, 48}, {58, 48}, {42, 52}, {58, 52}});
    // The stored region swaps the sides: x 20 to 20 + 4, y 2 to 2 + 16. Going right along the
    // sprite therefore goes down the texture, from t to b, and going up goes from l to r.
    const float l = 20 / 64.f, r = 24 / 64.f, t = 2 / 32.f, b = 18 / 32.f;
    expectTexCoords(draws[0], {{l, t}, {l, b}, {r, t}, {r, b}});
}

TEST_F(SpriteDraw, TrimmedFrameKeepsItsUntrimmedSizeAndOffset) {
    auto* f = fe::SpriteFrame::createWithTexture(texture, Rect(10, 0, 8, 6), false, Point(1.5f, -2),
                                                 Size(12, 14));
    fe::Sprite* s = place(fe::Sprite::createWithSpriteFrame(f), Point(100, 100));
    EXPECT_EQ(s->getContentSize(), Size(12, 14));
    // Untrimmed box from (94, 93); the 8 × 6 pixels centred there, moved by (1.5, -2).
    expectCorners(frame()[0], {{97.5f, 95}, {105.5f, 95}, {97.5f, 101}, {105.5f, 101}});

    s->setFlipX(true);
    auto& flipped = frame();
    // The flip mirrors the pixels within the untrimmed box, so the x offset changes sign: 100 -
    // 1.5 - 4 = 94.5. The y offset stays, and the left and right texture coordinates change
    // places.
    expectCorners(flipped[0], {{94.5f, 95}, {102.5f, 95}, {94.5f, 101}, {102.5f, 101}});
    expectTexCoords(flipped[0],
                    {{18 / 64.f, 6 / 32.f}, {10 / 64.f, 6 / 32.f}, {18 / 64.f, 0}, {10 / 64.f, 0}});
}

TEST_F(SpriteDraw, FrameNamesColourOpacityAndAdditiveBlendReachTheRenderer) {
    fe::SpriteFrameCache::getInstance()->addSpriteFrame(
        fe::SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)), "dot.png");
    fe::Sprite* s = place(fe::Sprite::createWithSpriteFrameName("dot.png"), Point(10, 10));
    ASSERT_NE(s, nullptr);
    s->setColor(fe::Color3B{10, 20, 30});
    s->setOpacity(128);
    s->setBlendFunc(fe::BlendFunc{fe::BlendFunc::Mode::Additive, false});
    auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].frameName, "dot.png");
    // Searched rather than compared, so the recorded name may carry a path in front.
    EXPECT_NE(draws[0].textureName.find("sheet.png"), std::string::npos);
    EXPECT_EQ(draws[0].color, fe::Color4B(10, 20, 30, 128));
    EXPECT_EQ(draws[0].blend.mode, fe::BlendFunc::Mode::Additive);
    EXPECT_FALSE(draws[0].blend.premultiplied);
}

TEST_F(SpriteDraw, DisplayFrameSwitchesTheRegionAndIsRecognised) {
    auto* a = fe::SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4));
    auto* b = fe::SpriteFrame::createWithTexture(texture, Rect(4, 0, 8, 4));
    fe::Sprite* s = fe::Sprite::createWithSpriteFrame(a);
    EXPECT_TRUE(s->isFrameDisplayed(a));
    s->setDisplayFrame(b);
    // Both frames share one texture, so the region has to take part in the comparison.
    EXPECT_FALSE(s->isFrameDisplayed(a));
    EXPECT_TRUE(s->isFrameDisplayed(b));
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    s->setTextureRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    // Setting a region directly also ends the match with b, whose region is 8 × 4 and no longer 2
    // × 2.
    EXPECT_FALSE(s->isFrameDisplayed(b));
}

TEST_F(SpriteDraw, EmptySpriteDrawsNothing) {
    place(fe::Sprite::create(), Point(10, 10));
    EXPECT_TRUE(frame().empty());
}

TEST_F(SpriteDraw, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 30 × 20 picture at (0, 0) whose centre is x 10..20, y 5..15 (from the top).
    auto* f = fe::SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 20));
    auto* s9 = fe::Scale9Sprite::createWithSpriteFrame(f, Rect(10, 5, 10, 10));
    s9->setAnchorPoint(Point(0, 0));
    // The caps keep their size: 10 at the left and right, 5 at the top and bottom. The centre
    // takes the rest, 100 - 20 = 80 by 40 - 10 = 30.
    s9->setContentSize(Size(100, 40));
    scene->addChild(s9);
    auto& draws = frame();
    ASSERT_EQ(draws.size(), 9u);
    // Picture row by row from the top: top-left corner first, centre fifth.
    EXPECT_EQ(draws[0].bounds(), Rect(0, 35, 10, 5));
    EXPECT_EQ(draws[4].bounds(), Rect(10, 5, 80, 30));
    EXPECT_EQ(draws[8].bounds(), Rect(90, 0, 10, 5));
    expectTexCoords(draws[0], {{0, 5 / 32.f}, {10 / 64.f, 5 / 32.f}, {0, 0}, {10 / 64.f, 0}});
    expectTexCoords(draws[4], {{10 / 64.f, 15 / 32.f},
                               {20 / 64.f, 15 / 32.f},
                               {10 / 64.f, 5 / 32.f},
                               {20 / 64.f, 5 / 32.f}});
}

TEST_F(SpriteDraw, NineSliceCentreBeyondThePictureIsCutToIt) {
    auto* f = fe::SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 20));
    auto* s9 = fe::Scale9Sprite::createWithSpriteFrame(f, Rect(10, 10, 10, 11));
    // Row 10 plus 11 is 21, one more than the picture's 20, so the height is cut to 10 and the
    // bottom caps are left with no height.
    EXPECT_EQ(s9->getCapInsets(), Rect(10, 10, 10, 10));
    EXPECT_EQ(s9->getContentSize(), Size(30, 20));
}

TEST_F(SpriteDraw, LabelAtlasDrawsOneCellPerCharacter) {
    // 4 columns × 2 rows of 10 × 16 cells: "0123" on top, "4567" below.
    put("digits.png", fe::test::solidPng(40, 32, 255, 255, 255, 255));
    auto* label = fe::LabelAtlas::create("5", "digits.png", 10, 16, '0');
    ASSERT_NE(label, nullptr);
    label->setString("15+");
    // Three characters at 10 each: '+' draws nothing but still takes up its width.
    EXPECT_EQ(label->getContentSize(), Size(30, 16));
    scene->addChild(label);
    auto& draws = frame();
    ASSERT_EQ(draws.size(), 2u);  // '+' has no cell
    EXPECT_EQ(draws[0].text, "15+");
    // The index counts from the start character: '5' - '0' = 5, and with 4 columns 5 / 4 is row 1
    // and 5 % 4 is column 1. It is the second character, hence x 10.
    EXPECT_EQ(draws[1].bounds(), Rect(10, 0, 10, 16));
    // '5' is cell 5: column 1, row 1.
    expectTexCoords(draws[1],
                    {{10 / 40.f, 1}, {20 / 40.f, 1}, {10 / 40.f, 0.5f}, {20 / 40.f, 0.5f}});
}

}  // namespace

// Whole nodes drawn through each renderer headless: what a player would see of them.
#include "AutoreleasePool.h"
#include "CapturedLog.h"
#include "ClippingNode.h"
#include "DrawNode.h"
#include "HeadlessFrame.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "ParticleSystemQuad.h"
#include "Scale9Sprite.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "TextPainter.h"

#include <algorithm>

namespace {

using fe::AffineTransform;
using fe::test::Drawer;
using fe::test::HeadlessFrame;

// Each test draws with the renderer of its parameter.
class NodePixels : public ::testing::TestWithParam<Drawer> {};

// Lit pixels (by green, the tint is white) of a w × h box of the frame, row by row.
std::vector<bool> inkMask(const HeadlessFrame& f, float x0, float y0, int w, int h) {
    std::vector<bool> mask;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask.push_back(f.at(x0 + float(x), y0 + float(y)).g > 128);
    return mask;
}

size_t count(const std::vector<bool>& mask) {
    return size_t(std::count(mask.begin(), mask.end(), true));
}

TEST_P(NodePixels, LabelWithLatinAndChineseShowsEveryGlyph) {
    fe::test::ShippedResources shipped;
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend()) << f.display.backendName();
    fe::LabelTTF* label = fe::LabelTTF::create("关卡 ★ 12", "Arial", 48);
    ASSERT_NE(label, nullptr);
    // SDL_ttf paints a glyph its font lacks as an empty box: U+FFFF, which no font has,
    // shows that box in the label's own font.
    fe::LabelTTF* box = fe::LabelTTF::create("\xEF\xBF\xBF", label->getFontFile(), 48);
    ASSERT_NE(box, nullptr);
    for (auto [node, y] : {std::pair{label, 400.f}, std::pair{box, 200.f}}) {
        node->setAnchorPoint({0, 0});
        node->setPosition(40, y);
    }
    f.renderer->beginFrame();
    label->visit(*f.renderer, AffineTransform::identity(), true);
    box->visit(*f.renderer, AffineTransform::identity(), true);
    f.finish();
    ASSERT_NE(label->getTexture(), nullptr);

    const int h = int(label->getContentSize().height);
    const int boxW = int(box->getContentSize().width);
    const auto boxInk = inkMask(f, 40, 200, boxW, h);
    ASSERT_GT(count(boxInk), 20u);
    // Each character's own columns carry ink that is not the box, the last one included
    // (nothing clipped).
    auto& painter = fe::TextPainter::getInstance();
    float left = 40;
    std::string before;
    for (const char* ch : {"关", "卡", " ", "★", " ", "1", "2"}) {
        before += ch;
        const float right = 40 + painter.measure(label->getFontFile(), 48, before);
        if (std::string(ch) != " ") {
            auto ink = inkMask(f, left, 400, int(right) - int(left), h);
            EXPECT_GT(count(ink), 20u) << ch;
            EXPECT_FALSE(int(right) - int(left) == boxW && ink == boxInk) << ch << " is a box";
        }
        left = right;
    }
    EXPECT_NEAR(left - 40, label->getContentSize().width, 1);
    // Beside the label the frame is untouched.
    EXPECT_EQ(count(inkMask(f, left + 2, 400, 40, h)), 0u);

    // The painted text is kept from frame to frame, through a tint, until the text changes.
    fe::RefPtr<fe::Texture2D> painted = label->getTexture();  // alive, so no address reuse
    label->setColor({255, 0, 0});
    f.renderer->beginFrame();
    label->visit(*f.renderer, AffineTransform::identity(), true);
    f.finish();
    EXPECT_EQ(label->getTexture(), painted.get());
    label->setString("关卡 ★ 13");
    f.renderer->beginFrame();
    label->visit(*f.renderer, AffineTransform::identity(), true);
    f.finish();
    EXPECT_NE(label->getTexture(), painted.get());
    fe::AutoreleasePool::current().drain();
}

// Many faint red particles piled on one spot over a grey ground.
fe::ParticleSystemQuad* pile(bool additive, float x) {
    auto* p = fe::ParticleSystemQuad::createWithTotalParticles(40);
    p->setTexture(fe::test::solidTexture(8, 8, {255, 255, 255, 255}, "dot"));
    p->setEmissionRate(1000);
    auto& e = p->emission();
    e.life = 10;
    e.startSize = e.endSize = 40;
    e.startColor = e.endColor = fe::Color4F{0.3f, 0, 0, 1};
    p->setBlendAdditive(additive);
    p->setPosition(x, 300);
    p->update(0.1f);  // emits them all
    return p;
}

TEST_P(NodePixels, AdditiveParticlesBrighten) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    auto* ground = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "ground");
    fe::ParticleSystemQuad* glow = pile(true, 200);
    fe::ParticleSystemQuad* plain = pile(false, 400);
    ASSERT_EQ(glow->getParticleCount(), 40u);
    f.renderer->beginFrame();
    f.renderer->drawQuad(ground, fe::test::quadFor(640, 960, {}, {100, 100, 100, 255}), {}, {});
    glow->visit(*f.renderer, AffineTransform::identity(), true);
    plain->visit(*f.renderer, AffineTransform::identity(), true);
    f.finish();
    EXPECT_TRUE(fe::test::isColor(f.at(200, 300), 255, 100, 100));  // 100 + 40 × 77, clamped
    EXPECT_TRUE(fe::test::isColor(f.at(400, 300), 77, 0, 0));       // the top one covers
    EXPECT_TRUE(fe::test::isColor(f.at(200, 340), 100, 100, 100));  // outside the pile
    fe::AutoreleasePool::current().drain();
}

}  // namespace

namespace {

// A text far wider than any GPU picture, or a size far above what glyphs render at,
// still shows, painted coarser, instead of failing to upload every frame.
TEST_P(NodePixels, HugeAndEmptyLabelsDrawWithoutFailing) {
    fe::test::ShippedResources shipped;
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    CapturedLog log;
    fe::LabelTTF* wide = fe::LabelTTF::create(std::string(3000, 'W'), "Arial", 40);
    fe::LabelTTF* tall = fe::LabelTTF::create("H", "Arial", 3000);
    fe::LabelTTF* empty = fe::LabelTTF::create("", "Arial", 40);
    ASSERT_TRUE(wide && tall && empty);
    for (fe::LabelTTF* label : {wide, tall, empty}) {
        label->setAnchorPoint({0, 0});
        label->setScale(400 / std::max(label->getContentSize().width, 1.f));
    }
    wide->setPosition(0, 900);
    f.renderer->beginFrame();
    for (fe::LabelTTF* label : {wide, tall, empty})
        label->visit(*f.renderer, AffineTransform::identity(), true);
    f.finish();
    EXPECT_EQ(f.renderer->stats().quads, 2u);
    EXPECT_FALSE(log.contains("cannot upload"));
    // The tall H's ink covers a good part of its (scaled) box.
    int h = int(std::min(tall->getContentSize().height * tall->getScaleY(), 880.f));
    EXPECT_GT(count(inkMask(f, 0, 0, 400, h)), size_t(400 * h / 10));
    fe::AutoreleasePool::current().drain();
}

}  // namespace

namespace {

// Ordinary nodes through each renderer: an inverted clip whose stencil is a drawn dot,
// a nine-slice picture stretched far past its size and a filled triangle each show where
// their node says and nowhere else.
fe::Node* clipsSlicesAndShapes() {
    fe::Node* root = fe::Node::create();
    root->addChild(fe::LayerColor::create({50, 50, 50, 255}, 640, 960));

    auto* hole = fe::DrawNode::create();
    hole->drawDot({100, 100}, 50, fe::Color4F(1, 1, 1, 1));
    auto* clip = fe::ClippingNode::create(hole);
    clip->setInverted(true);
    clip->addChild(fe::LayerColor::create({255, 0, 0, 255}, 200, 200));
    root->addChild(clip);

    // 12 x 12: a 4-pixel blue rim around a white centre.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            unsigned char centre = x < 4 || x >= 8 || y < 4 || y >= 8 ? 0 : 255;
            rgba.insert(rgba.end(), {centre, centre, 255, 255});
        }
    auto* picture = fe::test::textureFromPixels(12, 12, rgba, "rim");
    auto* slices = fe::Scale9Sprite::createWithSpriteFrame(
        fe::SpriteFrame::createWithTexture(picture, fe::Rect(0, 0, 12, 12)), fe::Rect(4, 4, 4, 4));
    slices->setAnchorPoint({0, 0});
    slices->setPosition({300, 0});
    slices->setContentSize({120, 60});
    root->addChild(slices);

    auto* triangle = fe::DrawNode::create();
    triangle->drawPolygon({{300, 200}, {420, 200}, {360, 300}}, fe::Color4F(0, 1, 0, 1), 0,
                          fe::Color4F(0, 0, 0, 0));
    root->addChild(triangle);
    return root;
}

TEST_P(NodePixels, ClipsNineSlicesAndDrawnShapesShowWhereTheirNodesSay) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    fe::Node* root = clipsSlicesAndShapes();
    f.renderer->beginFrame();
    root->visit(*f.renderer, AffineTransform::identity(), true);
    f.finish();
    EXPECT_TRUE(fe::test::isColor(f.at(20, 20), 255, 0, 0));     // clipped layer, outside the hole
    EXPECT_TRUE(fe::test::isColor(f.at(100, 160), 255, 0, 0));   // just beyond the dot
    EXPECT_TRUE(fe::test::isColor(f.at(100, 100), 50, 50, 50));  // the hole shows the ground
    EXPECT_TRUE(fe::test::isColor(f.at(250, 100), 50, 50, 50));  // beyond the clipped layer
    EXPECT_TRUE(fe::test::isColor(f.at(360, 30), 255, 255, 255));  // the stretched centre
    EXPECT_TRUE(fe::test::isColor(f.at(301, 30), 0, 0, 255));      // the rim keeps 4 points
    EXPECT_TRUE(fe::test::isColor(f.at(360, 58), 0, 0, 255));
    EXPECT_TRUE(fe::test::isColor(f.at(330, 30), 255, 255, 255));
    EXPECT_TRUE(fe::test::isColor(f.at(360, 230), 0, 255, 0));   // inside the triangle
    EXPECT_TRUE(fe::test::isColor(f.at(305, 295), 50, 50, 50));  // beside its tip
    fe::AutoreleasePool::current().drain();
}

}  // namespace

// The same scene of every kind of node (clips, nine slices, shapes, glowing particles,
// text, turned and scaled sprites smooth and crisp, faded layers) through both renderers:
// the frames agree but for a few edge pixels.
TEST(NodePixelsOfBothRenderers, AgreeOnAWholeScene) {
    fe::test::ShippedResources shipped;
    std::vector<unsigned char> frames[2];
    for (Drawer d : {Drawer::Gl, Drawer::Sdl}) {
        HeadlessFrame f(d);
        ASSERT_TRUE(f.runsExpectedBackend());
        fe::Node* root = clipsSlicesAndShapes();
        root->addChild(pile(true, 500));
        fe::LabelTTF* label = fe::LabelTTF::create("Fondelia 关卡 42", "Arial", 40);
        ASSERT_NE(label, nullptr);
        label->setPosition(320, 800);
        label->setColor({255, 220, 120});
        root->addChild(label);
        auto* gem = fe::test::textureFromPixels(
            2, 2, {255, 0, 0, 255, 0, 255, 0, 200, 0, 0, 255, 128, 255, 255, 255, 255}, "gem");
        for (bool crisp : {false, true}) {
            auto* sprite = fe::Sprite::createWithTexture(crisp ? gem : gem);
            if (crisp) gem->setAliasTexParameters();
            sprite->setPosition(crisp ? 450 : 150, 550);
            sprite->setScale(60);
            sprite->setRotation(30);
            sprite->setOpacity(200);
            root->addChild(sprite);
        }
        auto* veil = fe::LayerColor::create({0, 0, 80, 100}, 640, 200);
        veil->setPosition(0, 380);
        root->addChild(veil);
        f.renderer->beginFrame();
        root->visit(*f.renderer, AffineTransform::identity(), true);
        f.finish();
        frames[int(d)] = f.pixels;
        fe::AutoreleasePool::current().drain();
    }
    const size_t strays = HeadlessFrame::kWidth * HeadlessFrame::kHeight / 200;
    EXPECT_TRUE(fe::test::framesAgree(frames[0], frames[1], 8, strays));
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, NodePixels, ::testing::Values(Drawer::Gl, Drawer::Sdl),
                         fe::test::drawerName);

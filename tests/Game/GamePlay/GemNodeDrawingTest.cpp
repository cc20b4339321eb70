// The drawing side of a gem: its colour frame, its mask and its sparkle.
#include "BoardStage.h"
#include "GemTestSupport.h"
#include "ParticleSystemQuad.h"
#include "SceneDump.h"

#include <climits>

using gemtest::BoardStage;
using gemtest::makeNode;

using GemNodeDrawing = BoardStage;

// Colours count from 1 and each takes 86 points of the strip, so colour 3 starts at (3 - 1) × 86 =
// 172. The frame must also be in the cache under its name afterwards.
TEST_F(GemNodeDrawing, ColourFrameIsCutFromTheStripAndKeptByName) {
    auto node = makeNode({0, 0, 0});
    node->setGemColor(3);
    fe::SpriteFrame* frame =
        fe::SpriteFrameCache::getInstance()->getSpriteFrameByName("block_03.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), fe::Rect(172, 0, 86, 86));
    EXPECT_EQ(node->getTextureRect(), fe::Rect(172, 0, 86, 86));
    EXPECT_EQ(node->getTexture(), frame->getTexture());
}

// Scripts tell the colours apart by the frame a scene dump names.
TEST_F(GemNodeDrawing, ADumpNamesTheColourFrameTheGemShows) {
    auto node = makeNode({0, 0, 0});
    node->setGemColor(3);
    EXPECT_EQ(fe::dumpSceneTree(node.get()).value("frame", ""), "block_03.png");
    // Recolouring the same gem must change the name as well, not just the picture.
    node->setGemColor(5);
    EXPECT_EQ(fe::dumpSceneTree(node.get()).value("frame", ""), "block_05.png");
}

TEST_F(GemNodeDrawing, AFrameAlreadyInTheCacheWins) {
    auto* cache = fe::SpriteFrameCache::getInstance();
    // The planted frame is 40 points wide where a cut from the strip would be 86, so the size
    // alone shows which of the two was used.
    cache->addSpriteFrame(fe::SpriteFrame::create("block.png", fe::Rect(0, 0, 40, 40)),
                          "block_02.png");
    auto node = makeNode({0, 0, 0});
    node->setGemColor(2);
    EXPECT_EQ(node->getTextureRect(), fe::Rect(0, 0, 40, 40));
}

TEST_F(GemNodeDrawing, ColourZeroOrUnchangedKeepsTheImage) {
    auto node = makeNode({0, 0, 0});
    node->setGemColor(1);
    const fe::Rect shown = node->getTextureRect();
    node->setGemColor(0);
    EXPECT_EQ(node->getTextureRect(), shown);
    // The cache is emptied and a frame of another size planted under the name of the current
    // colour. If setting colour 1 again looked the frame up once more, the gem would show 10 × 10
    // and the test would fail.
    fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    fe::SpriteFrameCache::getInstance()->addSpriteFrame(
        fe::SpriteFrame::create("block.png", fe::Rect(0, 0, 10, 10)), "block_01.png");
    node->setGemColor(1);
    EXPECT_EQ(node->getTextureRect(), shown);
}

TEST_F(GemNodeDrawing, MaskDarkensAndBrightensAtOnceOrOverTime) {
    auto node = makeNode({0, 0, 0});
    scene->addChild(node);
    // Without the second argument the change is immediate, so no frame is run before the colour is
    // checked.
    node->setMask(true, false, 0);
    EXPECT_EQ(node->getColor(), (fe::Color3B{122, 122, 122}));
    node->setMask(false, true, 0.5f);
    // Halfway through the 0.5 s the colour must lie strictly between the dark 122 and the full
    // 255. The next 0.3 s bring the total to 0.55 s, past the end.
    run(0.25);
    EXPECT_GT(node->getColor().r, 122);
    EXPECT_LT(node->getColor().r, 255);
    run(0.3);
    EXPECT_EQ(node->getColor(), (fe::Color3B{255, 255, 255}));
}

TEST_F(GemNodeDrawing, SparklesBesideItselfUntilTakenOffTheBoard) {
    auto node = makeNode({0, 0, 0});
    node->setPosition(fe::Point(100, 200));
    scene->addChild(node);
    node->startFlashEffect();
    fe::ParticleSystemQuad* flash = nullptr;
    // The wait for a sparkle is bounded at 48000 frames, 800 s of virtual time at 60 a second. The
    // sparkle is looked for among the children of the scene, since it is added beside the gem and
    // not under it.
    for (int frame = 0; frame < 400 * 120 && !flash; ++frame) {
        run(1.0 / 60);
        for (fe::Node* child : scene->getChildren())
            if (auto* p = dynamic_cast<fe::ParticleSystemQuad*>(child)) flash = p;
    }
    ASSERT_NE(flash, nullptr);
    // The largest order draws it above its siblings.
    EXPECT_EQ(flash->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(flash->getPosition(), fe::Point(100, 200));
    EXPECT_FLOAT_EQ(flash->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(flash->getDuration(), 0.1f);
    EXPECT_EQ(flash->getTotalParticles(), 1u);
    EXPECT_TRUE(flash->isAutoRemoveOnFinish());

    // The sparkle already showing lasts 0.1 s and removes itself when finished. Any particle
    // system found after ten more seconds would therefore mean that the gem went on sparkling
    // after leaving the scene.
    node->removeFromParent();
    run(10);
    bool sparklesLeft = false;
    for (fe::Node* child : scene->getChildren())
        sparklesLeft |= dynamic_cast<fe::ParticleSystemQuad*>(child) != nullptr;
    EXPECT_FALSE(sparklesLeft);
}

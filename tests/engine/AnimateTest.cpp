/*
 * Plays frame animations on a sprite and checks which picture is showing at chosen times, then
 * checks how the cache keeps animations by name. The fixture cuts a small strip into four cells
 * and tells them apart by the identity of the frame object, not by pixels. It builds on
 * ActionStage, whose teardown counts live objects, so everything made here must be released before
 * that teardown runs.
 */
#include "ActionStage.h"
#include "Actions.h"
#include "Image.h"
#include "PictureBytes.h"
#include "Sprite.h"
#include "Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace fe::test {
namespace {

class FrameAnimation : public ActionStage {
protected:
    // The base comes first because it takes the live count and creates root; objects made before
    // it would upset the leak check.
    void SetUp() override {
        ActionStage::SetUp();
        auto png = solidPng(8, 2, 255, 255, 255, 255);
        Image image;
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), "strip.png"));
        RefPtr<Texture2D> texture = Texture2D::createWithImage(image, "strip.png");
        ASSERT_TRUE(texture);
        // Cell i begins at x = 2 * i, so the four cells at 0, 2, 4 and 6 fill the strip's width of
        // 8.
        for (int i = 0; i < 4; ++i)
            cells.push_back(SpriteFrame::createWithTexture(texture, Rect(2.f * i, 0, 2, 2)));
        // Covers the whole strip and is a separate object, so the sprite's first picture is never
        // mistaken for cell 0.
        start = SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 2));
        sprite = Sprite::createWithSpriteFrame(start);
        root->addChild(sprite);
    }
    void TearDown() override {
        sprite->removeFromParent();
        sprite = nullptr;
        start = nullptr;
        cells.clear();
        // The cache is shared and outlives the test, so animations left in it would keep frames
        // alive and count as leaks.
        AnimationCache::getInstance()->removeAllAnimations();
        ActionStage::TearDown();
    }
    Animation* animation(float delay, unsigned loops = 1) {
        std::vector<SpriteFrame*> raw(cells.begin(), cells.end());
        return Animation::createWithSpriteFrames(raw, delay, loops);
    }
    // Gives 0 to 3 for a cell, -2 for the frame the sprite started with and -1 for anything else.
    int shownIndex() const {
        for (size_t i = 0; i < cells.size(); ++i)
            if (sprite->getSpriteFrame() == cells[i].get()) return static_cast<int>(i);
        return sprite->getSpriteFrame() == start.get() ? -2 : -1;
    }

    std::vector<RefPtr<SpriteFrame>> cells;  // the strip's four frames
    RefPtr<SpriteFrame> start;
    RefPtr<Sprite> sprite;
};

// A boundary belongs to the frame that begins there: at 0.1 s cell 1 already shows. At 0.4 s there
// is no further cell, so the last one stays and 3 appears twice.
TEST_F(FrameAnimation, EachFrameShowsForItsDelayAndTheLastStandsAtTheEnd) {
    sprite->runAction(Animate::create(animation(0.1f)));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        frame(0.1f);
        seen.push_back(shownIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// Two loops of four cells at 0.1 s make 0.8 s. At 0.45 s the second loop is 0.05 s old and shows
// cell 0; at the end the picture stays on 3 and does not wrap.
TEST_F(FrameAnimation, LoopsPlayTheFramesAgainAndLastAsLong) {
    auto* animate = Animate::create(animation(0.1f, 2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    frame(0.45f);  // second loop, frame 0
    EXPECT_EQ(shownIndex(), 0);
    frame(0.35f);
    EXPECT_EQ(shownIndex(), 3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

// The callback is the next step in the sequence and must already see the original frame, so the
// restore belongs to the end of the animation and not to a later frame.
TEST_F(FrameAnimation, RestoreFlagBringsTheOriginalFrameBackAtTheEnd) {
    Animation* a = animation(0.05f);
    a->setRestoreOriginalFrame(true);
    int framesAtCallBack = -1;
    sprite->runAction(Sequence::create(Animate::create(a),
                                       CallFunc::create([&] { framesAtCallBack = shownIndex(); })));
    framesUntilDone(sprite, 1 / 60.f);
    EXPECT_EQ(framesAtCallBack, -2);
    EXPECT_EQ(shownIndex(), -2);
}

// The drain drops references held by the pool, so the cache has to own what it stores. Adding
// under a name in use replaces the old entry, after which the first pointer is no longer used.
TEST_F(FrameAnimation, CacheKeepsAnimationsByNameUntilRemoved) {
    auto* cache = AnimationCache::getInstance();
    EXPECT_EQ(cache->getAnimation("block_disappear"), nullptr);
    Animation* first = animation(1 / 24.f);
    cache->addAnimation(first, "block_disappear");
    AutoreleasePool::current().drain();
    EXPECT_EQ(cache->getAnimation("block_disappear"), first) << "the cache keeps it alive";
    EXPECT_FLOAT_EQ(cache->getAnimation("block_disappear")->getDelayPerUnit(), 1 / 24.f);
    cache->addAnimation(animation(1 / 40.f), "block_disappear");
    EXPECT_FLOAT_EQ(cache->getAnimation("block_disappear")->getDelayPerUnit(), 1 / 40.f);
    cache->removeAnimation("block_disappear");
    EXPECT_EQ(cache->getAnimation("block_disappear"), nullptr);
}

// A plain node has no picture to change, but the action still has to run out its 0.4 s so that a
// sequence around it could go on.
TEST_F(FrameAnimation, AnimateOnAPlainNodeChangesNothingAndEnds) {
    node->runAction(Animate::create(animation(0.1f)));
    frames(5, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The order becomes 3, 2, 1, 0: halfway through the first delay cell 3 shows, and at 0.4 s cell 0
// remains.
TEST_F(FrameAnimation, ReversedAnimatePlaysTheFramesBackwards) {
    sprite->runAction(Animate::create(animation(0.1f))->reverse());
    frame(0.05f);
    EXPECT_EQ(shownIndex(), 3);
    frame(0.35f);
    EXPECT_EQ(shownIndex(), 0);
}

}  // namespace
}  // namespace fe::test

/*
 * Steps simulated time and samples the star's scale, rotation and parent through its twinkle: it
 * grows, turns, shrinks and then leaves. The fixture loads the sprite frames before each test. The
 * last test removes them again, to show that the animation runs to its end without a picture.
 */
#include "FlashStar.h"
#include "PlayPopupStage.h"

namespace {

class FlashStarTest : public popuptest::PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/items-plus.plist");
    }
};

TEST_F(FlashStarTest, IsTheFlashStarPictureAtFullTargetScale) {
    FlashStar* star = FlashStar::create();
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(showsFrame(star, "tools-flashstar.png"));
    EXPECT_FLOAT_EQ(star->targetScale(), 1.0f);
}

TEST_F(FlashStarTest, PopsToItsScaleTurnsAFifthShrinksAndLeavesItsParentAfterTheWholeTwinkle) {
    // This reference keeps the star alive after it has left the scene, because its scale, rotation
    // and parent are still read then.
    fe::RefPtr<FlashStar> star = FlashStar::create();
    star->setTargetScale(1.2f);
    scene->addChild(star.get());
    star->play();
    EXPECT_FLOAT_EQ(star->getScale(), 0);

    // Grown at 4/15 s, turning from 0.4 s to 0.6 s, shrinking from 0.7 s to 0.9 s, gone
    // at 0.9 + 1/15 s.
    struct Moment {
        double at;
        float scale, rotation;
        bool onStage;
    };
    double now = 0;
    for (const Moment m :
         {Moment{0.28, 1.2f, 0, true}, Moment{0.39, 1.2f, 0, true}, Moment{0.5, 1.2f, 36, true},
          Moment{0.62, 1.2f, 72, true}, Moment{0.69, 1.2f, 72, true}, Moment{0.91, 0, 72, true},
          Moment{0.95, 0, 72, true}, Moment{0.99, 0, 72, false}}) {
        // The table holds absolute times, so only the difference is run, such as 0.39 - 0.28 =
        // 0.11 s. At 0.5 s the turn is half done: 72 / 2 = 36 degrees.
        run(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(star->getScale(), m.scale, 1e-3f);
        EXPECT_NEAR(star->getRotation(), m.rotation, 1.5f);
        EXPECT_EQ(star->getParent() == scene, m.onStage);
    }
}

TEST_F(FlashStarTest, WithoutItsPictureAStarStillTwinklesAndLeaves) {
    fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
    fe::RefPtr<FlashStar> star = FlashStar::create();
    ASSERT_NE(star, nullptr);
    scene->addChild(star.get());
    star->play();
    run(1.0);
    EXPECT_EQ(star->getParent(), nullptr);
}

}  // namespace

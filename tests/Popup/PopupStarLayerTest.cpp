/*
 * Checks a single popup star apart from the popup that owns it: which picture it shows, which
 * numbers it accepts, and what lighting it adds and reset() takes away. Pictures are compared with
 * the frames in the shared sprite frame cache, and effects are counted among the star's children
 * as virtual time passes.
 */
#include "ParticleSystem.h"
#include "PopupStage.h"
#include "PopupStarLayer.h"

#include <gtest/gtest.h>

namespace popuptest {
namespace {

class PopupStarLayerTest : public PopupStage {
protected:
    // Compares frame objects by address. The null check comes first because a star without a frame
    // and a name without one would otherwise match as two null pointers.
    static bool shows(const PopupStarLayer* star, const std::string& frame) {
        return star->getSpriteFrame() &&
               star->getSpriteFrame() ==
                   fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    static int particles(const PopupStarLayer* star) {
        int n = 0;
        for (const auto& child : star->getChildren())
            n += dynamic_cast<const fe::ParticleSystem*>(child.get()) != nullptr;
        return n;
    }
};

TEST_F(PopupStarLayerTest, EachStarShowsItsOwnPlainOrLitPicture) {
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        PopupStarLayer* star = PopupStarLayer::create(number);
        ASSERT_NE(star, nullptr);
        EXPECT_FALSE(star->isHighlight());
        EXPECT_TRUE(shows(star, "popup-star-" + std::to_string(number) + ".png"));
        star->setIsHighlight(true);
        EXPECT_TRUE(star->isHighlight());
        EXPECT_TRUE(shows(star, "popup-star-h-" + std::to_string(number) + ".png"));
        star->setIsHighlight(false);
        EXPECT_TRUE(shows(star, "popup-star-" + std::to_string(number) + ".png"));
    }
}

TEST_F(PopupStarLayerTest, ANumberOutsideOneToThreeBuildsNoStar) {
    for (int number : {0, 4, -1}) EXPECT_EQ(PopupStarLayer::create(number), nullptr) << number;
}

TEST_F(PopupStarLayerTest, LightingChimesSparklesPopsAndLeavesAGlowUntilReset) {
    struct Case {
        int number;
        fe::Point effect;
    };
    for (const Case& c : {Case{1, {82, 148}}, Case{2, {92, 152}}, Case{3, {126, 148}}}) {
        SCOPED_TRACE(c.number);
        PopupStarLayer* star = PopupStarLayer::create(c.number);
        ASSERT_NE(star, nullptr);
        host->addChild(star);
        const size_t chimesBefore = played("audio/getstar.wav");
        star->runHighlightAnimation();
        EXPECT_EQ(played("audio/getstar.wav"), chimesBefore + 1);
        EXPECT_TRUE(star->isHighlight());
        // Three particle systems share one point, which differs by star number. The glow is the
        // last child added, which is how the next checks find it.
        ASSERT_EQ(particles(star), 3);
        for (const auto& child : star->getChildren()) EXPECT_EQ(child->getPosition(), c.effect);
        EXPECT_FLOAT_EQ(star->getChildren().back()->getScale(), 0.8f);  // the glow

        // The pop peaks at 1.1 after 0.1 s and is back at full size after 0.2 s.
        run(0.1);
        EXPECT_NEAR(star->getScale(), 1.1f, 0.01f);
        run(0.1);
        EXPECT_NEAR(star->getScale(), 1.0f, 0.01f);
        // The sparkles end by themselves; the glow stays.
        run(10);
        EXPECT_EQ(particles(star), 1);

        star->runHighlightAnimation();
        // Halfway to the peak of the pop, so reset() meets a running action, a changed scale and
        // fresh particles beside the old glow, and must clear them all.
        run(0.05);
        star->reset();
        EXPECT_EQ(star->getChildrenCount(), 0u);
        EXPECT_EQ(star->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
        EXPECT_TRUE(star->isHighlight());  // reset leaves the picture to its owner
    }
}

}  // namespace
}  // namespace popuptest

/*
 * Checks the score panel by stepping time by hand: points fly in, count when they land, start a
 * shake, and the end of the latest shake asks the owner for the win check. A flight takes about
 * one second and a shake one more, so the steps are chosen to fall just before or after those
 * moments. The fixture sets the targets to 100, 200 and 300, and the expected stars, bar heights
 * and star places follow from them. Later tests cover clearing in mid-flight, odd input and the
 * star's own effects.
 */
#include "GameScoreLayer.h"
#include "PlayStageSupport.h"

#include <string>
#include <vector>

namespace {

class GameScoreLayerTest : public playtest::PlayStage {
protected:
    void SetUp() override {
        PlayStage::SetUp();
        panel = GameScoreLayer::create();
        ASSERT_NE(panel, nullptr);
        panel->setGameLayer(&owner);
        panel->setTarget(100, 200, 300);
        scene->addChild(panel);
    }
    // Points launched from the scale's side and given time to land and stop shaking.
    void arrive(int points) {
        panel->addScoreWithParticle(points, fe::Point(-200, 0));
        // 1.1 s covers the flight of one second. The shake started by the landing runs for another
        // second, so it is still going when this returns, and tests that need the win check must
        // step further.
        step(1.1);
    }
    // One character per star from the lowest target up, '*' for lit, so "**." means that the first
    // two are lit.
    std::string lit() const {
        std::string s;
        for (int i = 0; i < 3; ++i) s += panel->star(i)->isHighlighted() ? '*' : '.';
        return s;
    }
    // Counts by tag because the panel's own sprites and labels are children too.
    size_t flying() const {
        size_t n = 0;
        for (fe::Node* child : panel->getChildren())
            n += child->getTag() == GameScoreLayer::kScoreParticleTag;
        return n;
    }

    GameScoreLayer* panel = nullptr;
};

TEST_F(GameScoreLayerTest, StartsHiddenAtZeroWithNoStars) {
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->currentScore(), 0);
    EXPECT_EQ(panel->scoreLabel()->getString(), "0");
    EXPECT_EQ(panel->currentTarget(), 0);
    EXPECT_EQ(lit(), "...");
    for (auto [frame, count] : {std::pair{"score-label-bg.png", 1},
                                {"score-panel-back.png", 1},
                                {"score-panel-cover.png", 1},
                                {"score-panel-pointer.png", 2},
                                {"score-target1-normal.png", 1},
                                {"score-target3-normal.png", 1}})
        EXPECT_EQ(showing(panel, frame), count) << frame;
}

TEST_F(GameScoreLayerTest, AStarLightsOnlyAboveItsTargetAndOnePerArrival) {
    struct Arrival {
        int points;
        int score;
        const char* stars;
    };
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
    };
    // One arrival moves the current target on by one at most. From 90 to 210 the score passes both
    // 100 and 200, yet only star 1 lights; the next ten points, at 220, light star 2.
    for (const Case& c : {
             Case{"reaching exactly 100 is not passing it",
                  {{10, 10, "..."},
                   {20, 30, "..."},
                   {30, 60, "..."},
                   {40, 100, "..."},
                   {10, 110, "*.."}}},
             Case{"90 to 210 lights star 1 only; star 2 waits for the next points",
                  {{90, 90, "..."}, {120, 210, "*.."}, {10, 220, "**."}}},
             Case{"three stars, then the score keeps counting",
                  {{150, 150, "*.."}, {100, 250, "**."}, {100, 350, "***"}, {50, 400, "***"}}},
         }) {
        // The cases share one panel, so score and stars go back to zero before each.
        panel->clear();
        for (const Arrival& a : c.arrivals) {
            arrive(a.points);
            EXPECT_EQ(panel->currentScore(), a.score) << c.name;
            EXPECT_EQ(lit(), a.stars) << c.name << " at " << a.score;
        }
    }
}

TEST_F(GameScoreLayerTest, PointsCountOnlyWhenTheyArrive) {
    panel->addScoreWithParticle(30, fe::Point(-200, 0));
    EXPECT_EQ(flying(), 1u);
    // 0.9 s is just short of the landing and the next step, to 1.1 s, is just past it.
    step(0.9);
    EXPECT_EQ(panel->currentScore(), 0);
    step(0.2);
    EXPECT_EQ(panel->currentScore(), 30);
    EXPECT_EQ(panel->scoreLabel()->getString(), "30");
}

TEST_F(GameScoreLayerTest, BarFillsTowardsTheThirdTargetAndStopsAfterIt) {
    arrive(150);
    // The fill is animated, so it gets time to settle before it is measured: 150 of 300 is 0.5.
    step(0.3);
    EXPECT_FLOAT_EQ(panel->barFill()->getScaleY(), 0.5f);
    arrive(200);
    // At 350 the score is already past 300, but that arrival could light only star 2. This one, at
    // 450, moves the target on to 3, and the bar must not grow beyond its full height.
    arrive(100);
    step(0.3);
    EXPECT_FLOAT_EQ(panel->barFill()->getScaleY(), 1.0f);
    EXPECT_EQ(panel->currentTarget(), 3);
}

TEST_F(GameScoreLayerTest, OnlyTheLatestPointsAskForTheWinOnceTheirShakeEnds) {
    panel->addScoreWithParticle(10, fe::Point(-200, 0));
    step(0.3);
    panel->addScoreWithParticle(20, fe::Point(-200, 0));
    step(1.9);  // the first shake would have ended at 2.0 s, but the second cut it at 1.3 s
    EXPECT_EQ(owner.winChecks, 0);
    EXPECT_EQ(panel->currentScore(), 30);
    step(0.2);  // the second shake ends at 2.3 s
    EXPECT_EQ(owner.winChecks, 1);
    step(3);
    EXPECT_EQ(owner.winChecks, 1);
}

TEST_F(GameScoreLayerTest, LatePointsThatDoNotCutTheShakeStillLeaveTheCheckToTheLatest) {
    panel->addScoreWithParticle(10, fe::Point(-200, 0));
    step(1.1);
    panel->addScoreWithParticle(20, fe::Point(-200, 0));
    // Now 2.1 s have passed: the first shake ended at 2.0 s, and the second points, launched at
    // 1.1 s, are due only about now.
    step(1.0);  // the first shake ends while the second points are still flying
    EXPECT_EQ(owner.winChecks, 0);
    // The second shake runs from about 2.1 s to 3.1 s, and this step ends at 3.3 s.
    step(1.2);
    EXPECT_EQ(owner.winChecks, 1);
}

TEST_F(GameScoreLayerTest, ClearWhilePointsFlyDropsThemUncounted) {
    panel->addScoreWithParticle(10, fe::Point(-200, 0));
    panel->addScoreWithParticle(20, fe::Point(-100, 0));
    step(0.5);
    panel->clear();
    EXPECT_EQ(flying(), 0u);
    // Long enough for both flights and their shakes, so a landing or check that survived the clear
    // would show up.
    step(3);
    EXPECT_EQ(panel->currentScore(), 0);
    EXPECT_EQ(owner.winChecks, 0);
}

TEST_F(GameScoreLayerTest, ClearDuringTheLastShakeAsksNothingForTheNewAttempt) {
    arrive(150);
    // The points have landed but their shake is still running; the check waiting at its end has to
    // go with the score.
    panel->clear();
    step(2);
    EXPECT_EQ(owner.winChecks, 0);
    EXPECT_EQ(lit(), "...");
    EXPECT_EQ(panel->currentTarget(), 0);
}

TEST_F(GameScoreLayerTest, StarsStandAtTheHeightsOfTheirTargets) {
    const fe::Point top = panel->star(2)->getPosition();
    const fe::Point bottom = panel->getTargetPosition(0);
    ASSERT_GT(top.y, bottom.y);
    // Height follows the share of the third target: 100 / 300 is a third of the way up, 200 / 300
    // two thirds.
    EXPECT_FLOAT_EQ(panel->star(0)->getPositionY(), bottom.y + (top.y - bottom.y) / 3);
    EXPECT_FLOAT_EQ(panel->star(1)->getPositionY(), bottom.y + (top.y - bottom.y) * 2 / 3);
    EXPECT_EQ(panel->getTargetPosition(300), top);
}

TEST_F(GameScoreLayerTest, ANonPositiveThirdTargetKeepsTheBarWhole) {
    panel->setTarget(0, 0, 0);
    // A share of a target of zero cannot be worked out, so every score maps to the top of the
    // scale.
    EXPECT_EQ(panel->getTargetPosition(50), panel->star(2)->getPosition());
    arrive(10);
    EXPECT_EQ(panel->currentScore(), 10);
}

TEST_F(GameScoreLayerTest, PointsThatAreNotANumberCountAsNothing) {
    arrive(20);
    fe::Node* carrier = fe::Node::create();
    panel->addChild(carrier);
    // Calls the landing step directly with the text it would get from a flight. "2x" starts with a
    // digit but must not count as 2, and the carrier is removed all the same.
    panel->particleAnimationDidFinished(carrier, "2x");
    EXPECT_EQ(panel->currentScore(), 20);
    EXPECT_EQ(carrier->getParent(), nullptr);
}

TEST_F(GameScoreLayerTest, PointsWithoutTheirTrailStillArriveAndAskForTheWin) {
    // No trail effect to be found: a bare carrier flies the points in instead.
    auto* files = fe::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    files->setSearchPaths({"no-such-folder"});
    panel->addScoreWithParticle(30, fe::Point(-200, 0));
    // The effect is looked up at launch, so the paths can go back before time moves on and later
    // tests find their files.
    files->setSearchPaths(paths);
    step(2.2);
    EXPECT_EQ(panel->currentScore(), 30);
    EXPECT_EQ(flying(), 0u);
    EXPECT_EQ(owner.winChecks, 1);
}

TEST_F(GameScoreLayerTest, APanelWithoutOwnerCountsAndReportsNothing) {
    panel->setGameLayer(nullptr);
    arrive(10);
    // Together with arrive this makes 3.1 s, well past the end of the shake, where an owner would
    // have been asked.
    step(2);
    EXPECT_EQ(panel->currentScore(), 10);
}

TEST_F(GameScoreLayerTest, AStarKeepsItsSparkleWhileDarkAndShowsItAgainWhenRelit) {
    // Stars are counted from zero, so star 1 uses the target2 pictures.
    ScoreStar* star = panel->star(1);
    star->setHighlight(true, false);
    fe::ParticleSystem* flash = star->flashEffect();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getParent(), star);
    EXPECT_EQ(flash->getPosition(), fe::Point(26, 34));
    auto* frames = fe::SpriteFrameCache::getInstance();
    EXPECT_TRUE(
        star->isFrameDisplayed(frames->getSpriteFrameByName("score-target2-highlight.png")));
    star->setHighlight(false, false);
    // The sparkle leaves the tree but the star still holds it; that is why this raw pointer may be
    // used again below.
    EXPECT_EQ(flash->getParent(), nullptr);
    EXPECT_TRUE(star->isFrameDisplayed(frames->getSpriteFrameByName("score-target2-normal.png")));
    star->setHighlight(true, true);
    EXPECT_EQ(star->flashEffect(), flash);
    EXPECT_EQ(flash->getParent(), star);
    // The second argument asks for the animated change, which leaves one action running on the
    // star.
    EXPECT_EQ(star->getNumberOfRunningActions(), 1u);
}

TEST_F(GameScoreLayerTest, ShakePulsesFadeAndLastOneSecond) {
    fe::Node* node = fe::Node::create();
    scene->addChild(node);
    node->runAction(ScoreStar::ScaleShakeAction());
    float peak = 0;
    // Six frames of 1/60 s cover the first 0.1 s, in which the scale reaches its peak of 1.1.
    for (int i = 0; i < 6; ++i) {
        step(1.0 / 60);
        peak = std::max(peak, node->getScale());
    }
    EXPECT_NEAR(peak, 1.1f, 1e-4f);
    // 0.1 s and 0.95 s make 1.05 s, just past the end; the node must be back at its normal size
    // with nothing running.
    step(0.95);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

}  // namespace

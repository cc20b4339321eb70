// The cannon against the clock, started by a real tap on its icon: the gun, the three
// targets of one colour leaving the board at once, three shots and three hits, one
// completion, and no touch reaching the board or the toolbox meanwhile.
#include "ToolsStage.h"

namespace toolstest {
namespace {

constexpr const char* kFire = "audio/artillery-fire.mp3";
constexpr const char* kHit = "audio/gem_dispel_item.mp3";

class Cannon : public ToolsStage {
protected:
    // Level 1: only colour 5 has three gems: the top, one of floor 1 and one of floor 0.
    void SetUp() override {
        ToolsStage::SetUp();
        playReady(1);
        const int colours[6] = {1, 1, 2, 2, 3, 3};
        int i = 0;
        for (GemNode* gem : board->getGemTree()->getGemsArray(0)) gem->setGemColor(colours[i++]);
        gemAt(0, 2, 1)->setGemColor(5);
        gemAt(1, 0, 0)->setGemColor(5);
        gemAt(1, 1, 0)->setGemColor(3);
        gemAt(2, 0, 0)->setGemColor(5);
        targets = {gemAt(2, 0, 0), gemAt(1, 0, 0), gemAt(0, 2, 1)};
        for (GemNode* gem : targets) onScreen[gem] = centre(gem);
    }
    ArtileryEffectLayer* effect() const {
        return dynamic_cast<ArtileryEffectLayer*>(play->running);
    }

    std::vector<GemNode*> targets;
    std::map<GemNode*, fe::Point> onScreen;
};

TEST_F(Cannon, ThreeGemsOfOneColourLeaveAtOnceAndVanishShotByShot) {
    tapIcon(0);
    ArtileryEffectLayer* cannon = effect();
    ASSERT_NE(cannon, nullptr);
    fe::RefPtr<ArtileryEffectLayer> keep(cannon);
    const fe::Size win = cannon->getContentSize();
    const fe::Size gun = cannon->gun()->getContentSize();
    EXPECT_EQ(win, fe::Director::getInstance().getWinSize());
    EXPECT_EQ(cannon->gun()->getPosition(),
              fe::Point(win.width - gun.width / 2 - 20, win.height + gun.height));

    double taken = -1, completed = -1;
    bool touchOffThroughout = true;
    std::map<GemNode*, double> gone;
    const auto heard = listen(3.0, [&](double t) {
        if (taken < 0 && board->getGemTree()->getGemCount() < 9) {
            taken = t;
            EXPECT_EQ(board->getGemTree()->getGemCount(), 6);
            // They keep their places on screen, in full colour over the dimmed screen.
            for (GemNode* gem : targets) {
                EXPECT_EQ(gem->getParent(), cannon);
                EXPECT_LT(centre(gem).distance(onScreen[gem]), 0.01f);
                EXPECT_EQ(gem->getColor(), fe::Color3B::WHITE);
                EXPECT_EQ(gem->getOpacity(), 204);
                EXPECT_EQ(showing(gem, "tools-gem-border.png"), 1);
            }
            EXPECT_EQ(cannon->gun()->getPosition(),
                      fe::Point(win.width - gun.width / 2 - 20, win.height - gun.height));
        }
        for (GemNode* gem : targets)
            if (!gone.count(gem) && taken > 0 && !gem->getParent()) gone[gem] = t;
        if (completed < 0 && play->completions > 0) completed = t;
        if (completed < 0) touchOffThroughout &= !tools->isEnable() && !board->isTouchEnabled();
    });
    EXPECT_NEAR(taken, 1.0 / 3, 1.0 / 60 + 1e-3);
    expectMoments(times(heard, kFire), {7.0 / 12, 10.0 / 12, 13.0 / 12});
    const double flight = 0.05 + 1.0 / 30 + 0.6;
    expectMoments(times(heard, kHit), {7.0 / 12 + flight, 10.0 / 12 + flight, 13.0 / 12 + flight});
    ASSERT_EQ(heard.size(), 6u);
    expectMoments({completed}, {13.0 / 12 + flight + 1.0 / 3});
    EXPECT_EQ(play->completions, 1);
    EXPECT_TRUE(touchOffThroughout);
    EXPECT_TRUE(tools->isEnable());
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_EQ(cannon->getParent(), nullptr);
    EXPECT_EQ(dynamic_cast<StagedEffect<ArtileryEffectLayer>*>(cannon)->seeThroughCalls, 1);
    // The first two have vanished by the completion; the last was still fading.
    EXPECT_LT(gone[targets[0]], completed);
    EXPECT_LT(gone[targets[1]], completed);
    EXPECT_EQ(count(1), 1);
    listen(5);
    EXPECT_EQ(play->completions, 1);
    EXPECT_EQ(boardColours(), (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(Cannon, TheBoardUncoversWhatTheTargetsCovered) {
    tapIcon(0);
    listen(0.4);
    std::vector<std::string> visible;
    for (GemNode* gem : board->visibleNodes())
        visible.push_back(std::to_string(gem->getGemFloor()) + ":" +
                          std::to_string(gem->getGemX()) + "," + std::to_string(gem->getGemY()));
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(visible, (std::vector<std::string>{"0:0,0", "0:0,1", "1:1,0"}));
    listen(3);
    // Back in play, the uncovered gems are picked by a tap.
    GemNode* uncovered = gemAt(0, 0, 0);
    tap(centre(uncovered));
    EXPECT_TRUE(tray->gems().contains(uncovered));
}

TEST_F(Cannon, TheDimLayerAndTheGunComeAndGo) {
    tapIcon(0);
    ArtileryEffectLayer* cannon = effect();
    fe::RefPtr<ArtileryEffectLayer> keep(cannon);
    step(0.25);
    EXPECT_EQ(cannon->dimLayer()->getOpacity(), 0);
    step(1.0 / 6 + 0.02);
    EXPECT_EQ(cannon->dimLayer()->getOpacity(), 133);
    EXPECT_EQ(cannon->dimLayer()->getContentSize(), cannon->getContentSize());
    // Three bullets fly at once before the first lands.
    step(1.2 - 0.25 - 1.0 / 6 - 0.02);
    EXPECT_EQ(showing(cannon->gun(), "artilery-bullet.png"), 3);
    // The gun has climbed out of sight when the effect leaves, halfway through lightening.
    step(0.9 + 1.0 / 60);
    EXPECT_EQ(cannon->getParent(), nullptr);
    EXPECT_GT(cannon->gun()->getPositionY(), cannon->getContentSize().height);
    EXPECT_NEAR(cannon->dimLayer()->getOpacity(), 66, 3);
}

}  // namespace
}  // namespace toolstest

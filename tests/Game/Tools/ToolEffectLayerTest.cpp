// What every booster effect shares: it fills the window, claims every touch before the
// board, the toolbox and the menus, and reports its completion once, after leaving.
#include "ToolsStage.h"

namespace toolstest {
namespace {

class EffectBase : public ToolsStage {
protected:
    // Started straight on the play screen, with board and toolbox left on, so only the
    // effect itself can keep touches from them.
    template <class Effect>
    fe::RefPtr<Effect> startBare() {
        fe::RefPtr<Effect> effect = StagedEffect<Effect>::create(board, tray);
        effect->setGameLayer(play);
        effect->setCallback(play.get(), &WatchedPlayLayer::effectDidFinished);
        play->addChild(effect);
        effect->start();
        return effect;
    }
    template <class Effect>
    void expectSwallowsEveryTouch() {
        board->clear();
        tray->clear();
        playReady(2);
        paint({1, 1, 1, 2, 2, 2});
        toTray(3);
        step(3);
        const int completions = play->completions;
        fe::RefPtr<Effect> effect = startBare<Effect>();
        EXPECT_EQ(effect->getContentSize(), fe::Director::getInstance().getWinSize());
        EXPECT_EQ(effect->getPosition(), fe::Point(320, 568));
        EXPECT_EQ(effect->getTouchPriority(), -1000);
        step(0.5);
        GemNode* gem = board->visibleNodes().at(0);
        const size_t onTray = tray->gems().size();
        tap(centre(gem));
        for (int i = 0; i < 3; ++i) tapIcon(i);
        tap(fe::Point(5, 5));
        EXPECT_EQ(tray->gems().size(), onTray);
        EXPECT_TRUE(play->used.empty());
        EXPECT_EQ(tools->icon(0)->getScale(), 1.0f);  // not even pressed
        step(3);
        EXPECT_EQ(play->completions, completions + 1);
        // Gone, it claims nothing.
        setCount(3, 1);
        tapIcon(2);
        EXPECT_EQ(play->used, (std::vector<int>{3}));
        play->used.clear();
        step(3);
    }
};

TEST_F(EffectBase, EveryEffectClaimsEveryTouchWhileItRuns) {
    expectSwallowsEveryTouch<ArtileryEffectLayer>();
    expectSwallowsEveryTouch<LaserGunEffectLayer>();
    expectSwallowsEveryTouch<SunFlowerEffectLayer>();
}

TEST_F(EffectBase, TheCompletionArrivesOnceAndTheLayerOutlivesItsOwnRemoval) {
    playReady(2);
    paint({1, 1, 1, 2, 2, 2});
    startBare<ArtileryEffectLayer>();
    fe::AutoreleasePool::current().drain();  // the play screen holds the only reference
    step(3);
    EXPECT_EQ(play->completions, 1);
    // A late second call reports nothing.
    fe::RefPtr<ArtileryEffectLayer> again = startBare<ArtileryEffectLayer>();
    step(3);
    EXPECT_EQ(play->completions, 2);
    EXPECT_TRUE(again->hasFinished());
    again->callCallback();
    EXPECT_EQ(play->completions, 2);
}

TEST_F(EffectBase, ACannonFindingNoThreeOfAColourLeavesWithoutAShot) {
    playReady(2);
    paint({1, 1, 2, 2, 3, 3});
    auto effect = startBare<ArtileryEffectLayer>();
    const auto heard = listen(1.5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(play->completions, 1);
    EXPECT_EQ(boardGems().size(), 6u);
    auto laser = startBare<LaserGunEffectLayer>();  // an empty tray
    listen(1.5);
    EXPECT_EQ(play->completions, 2);
    EXPECT_EQ(boardGems().size(), 6u);
}

}  // namespace
}  // namespace toolstest

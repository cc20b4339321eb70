// Many seeded shipped levels played by random picks and random booster taps, checked
// every frame: no gem in two places, no slot naming a gone gem, every colour in threes,
// no touch on board or toolbox while an effect runs, one completion per use, and every
// level ending won or lost.
#include "ToolsStage.h"

#include <random>
#include <set>

namespace toolstest {
namespace {

class BoosterProperty : public ToolsStage {
protected:
    void SetUp() override {
        ToolsStage::SetUp();
        fe::FileUtils::getInstance()->setSearchPaths({"res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
    }

    // What is wrong with the gems this frame, or "".
    std::string fault() const {
        std::set<GemNode*> onBoard, onTray, inEffect;
        for (GemNode* gem : boardGems()) onBoard.insert(gem);
        for (GemNode* gem : tray->ownedGems()) onTray.insert(gem);
        if (play->running) {
            const fe::RefVector<GemNode>* targets = nullptr;
            if (auto* c = dynamic_cast<ArtileryEffectLayer*>(play->running))
                targets = &c->targets();
            if (auto* l = dynamic_cast<LaserGunEffectLayer*>(play->running))
                targets = &l->targets();
            if (targets)
                for (GemNode* gem : *targets) inEffect.insert(gem);
        }
        std::map<int, int> colours;
        for (const auto* place : {&onBoard, &onTray, &inEffect})
            for (GemNode* gem : *place) ++colours[gem->getGemColor()];
        for (GemNode* gem : onBoard) {
            if (onTray.count(gem) || inEffect.count(gem)) return "a gem in two places";
            if (gem->getParent() != board) return "a board gem off the board";
        }
        for (GemNode* gem : onTray)
            if (inEffect.count(gem)) return "a tray gem in the effect";
        for (GemNode* gem : tray->gems())
            if (!onTray.count(gem) || !gem->getParent()) return "a slot naming a gone gem";
        for (auto [colour, n] : colours)
            if (n % 3 != 0)
                return "colour " + std::to_string(colour) + " counts " + std::to_string(n);
        if (play->running && (tools->isEnable() || board->isTouchEnabled()))
            return "touch on during an effect";
        return "";
    }
};

TEST_F(BoosterProperty, RandomPicksAndBoostersKeepEveryGemInOnePlaceAndEveryLevelEnds) {
    int won = 0, lost = 0;
    std::set<int> kinds;
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        std::mt19937 choose(static_cast<unsigned>(level) * 7919u);
        fe::seedRandom(static_cast<uint64_t>(level));
        tray->clear();
        board->clear();
        play->used.clear();
        play->completions = play->loseChecks = 0;
        for (int eid = 1; eid <= 3; ++eid) setCount(eid, 3);
        playReady(level);
        ASSERT_GT(boardGems().size(), 0u);
        std::string problem;
        bool over = false;
        for (int frame = 0; frame < 120 * 60 && !over && problem.empty(); ++frame) {
            const unsigned roll = choose() % 100;
            if (roll < 12 && board->isTouchEnabled() && !board->visibleNodes().empty()) {
                const auto& visible = board->visibleNodes();
                tap(centre(visible.at(choose() % visible.size())));
            } else if (roll == 12) {
                tapIcon(static_cast<int>(choose() % 3));
            }
            step(1.0 / 60);
            problem = fault();
            if (play->loseChecks > 0 && !tray->isAvailable()) over = true;
            if (!board->hasRemainGems() && !tray->hasRemainGems() && !play->running) over = true;
            // A full tray with the board off and no stock or nothing left to try: lost.
            if (!over && !play->running && !board->isTouchEnabled() && play->loseChecks > 0)
                over = true;
        }
        EXPECT_EQ(problem, "");
        EXPECT_TRUE(over) << "the level neither ended won nor lost";
        step(4);
        EXPECT_EQ(play->completions, static_cast<int>(play->used.size()));
        kinds.insert(play->used.begin(), play->used.end());
        (!board->hasRemainGems() && !tray->hasRemainGems()) ? ++won : ++lost;
    }
    // Both endings and all three boosters come up over the levels.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace toolstest

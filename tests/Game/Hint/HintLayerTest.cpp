// The hint on a real board and tray, driven by touches in virtual time: three piles
// whose colours the test deals itself, so every answer is known.
#include "AudioEngine.h"
#include "BoardStage.h"
#include "CapturedLog.h"
#include "ElementModelProvider.h"
#include "FileUtils.h"
#include "GameData.h"
#include "GameDataHelper.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "HintLayer.h"
#include "IGamePlayLayer.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "SilentAudioBackend.h"
#include "SpriteFrameCache.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The play screen's part in a pick: the board hands the gem over, the tray takes it.
class TrayOwner : public IGamePlayLayer {
public:
    void gameReadyOver() override {}
    void collectGemNode(GemNode* gem) override {
        ++collected;
        pool->addGemNode(gem);
    }
    void clearupGems(int score, fe::Point) override { points += score; }
    void checkGameWin() override {}
    void checkGameLose() override {}
    void showToolbox() override {}
    void useItem(ItemModel*) override {}
    void buyItem(ItemModel*) override {}
    void reloadItem(ItemModel*) override {}
    void playon() override {}
    void giveup() override {}

    GemsPoolLayer* pool = nullptr;
    int collected = 0;
    int points = 0;
};

// Top first, as the piles stand in the fixture map (4, 6 and 5 gems high). The greedy
// player loses this deal; some other order clears it.
const std::vector<std::vector<int>> kDeal = {{5, 3, 1, 4}, {1, 5, 2, 5, 3, 2}, {4, 2, 4, 1, 3}};

class HintStage : public gemtest::BoardStage {
protected:
    void SetUp() override {
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        BoardStage::SetUp();
        fe::FileUtils::getInstance()->setSearchPaths(
            {std::string(FE_TEST_DIR) + "/fixtures/hint", "res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/game.plist");
        fe::AudioEngine::getInstance().setBackend(std::make_unique<fe::SilentAudioBackend>());

        board = GemsLayer::create();
        board->setGameLayer(&owner);
        scene->addChild(board);
        board->setTouchEnabled(true);
        pool = GemsPoolLayer::create();
        pool->setCapacity(7);
        pool->setGameLayer(&owner);
        scene->addChild(pool);
        owner.pool = pool;
    }
    void TearDown() override {
        hint = nullptr;
        pool = nullptr;
        board = nullptr;
        BoardStage::TearDown();
        fe::AudioEngine::getInstance().setBackend(nullptr);
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
    }

    // The board built and dropped in, with the test's own colours, and the hint over it.
    void start(DealChecker::Budget budget = {}) {
        auto* model = ElementModelProvider::createElementMode(1, ElementTypeLevel);
        board->setLevelInfo(dynamic_cast<LevelModel*>(model));
        model->release();
        board->generateGemTree();
        for (size_t p = 0; p < kDeal.size(); ++p)
            for (size_t i = 0; i < kDeal[p].size(); ++i)
                gem(static_cast<int>(p), static_cast<int>(kDeal[p].size() - 1 - i))
                    ->setGemColor(kDeal[p][i]);
        board->runStartAnimation();
        board->skipStartAnimation();
        if (!hint) {
            hint = HintLayer::create(board, pool, budget);
            scene->addChild(hint);
        }
    }
    // The gem of pile p on that floor, while it is on the board.
    GemNode* gem(int p, int floor) const {
        for (GemNode* g : board->getGemTree()->getGemsArray(floor))
            if (g->getGemX() + g->getGemY() == 3 * p) return g;
        return nullptr;
    }
    GemNode* top(int p) const {
        for (int floor = 5; floor >= 0; --floor)
            if (GemNode* g = gem(p, floor)) return g;
        return nullptr;
    }
    void tapTop(int p) {
        GemNode* g = top(p);
        ASSERT_NE(g, nullptr);
        const fe::Rect box = g->getBoundingBox();
        const fe::Point centre =
            board->convertToWorldSpace(fe::Point(box.getMidX(), box.getMidY()));
        auto& touches = *fe::Director::getInstance().getTouchDispatcher();
        touches.handleTouchBegan(1, centre);
        touches.handleTouchEnded(1, centre);
        run(0.05);
        ASSERT_NE(top(p), g) << "the tap did not pick the top of pile " << p;
    }

    // The greedy player's first four picks: then only the top of the left pile still
    // wins, and the greedy player's next pick (the middle pile's 1) loses.
    void playIntoTheTrap() {
        for (int p : {2, 2, 2, 0}) tapTop(p);
    }

    TrayOwner owner;
    fe::RefPtr<GemsLayer> board;
    fe::RefPtr<GemsPoolLayer> pool;
    fe::RefPtr<HintLayer> hint;
};

TEST_F(HintStage, TheHintPulsesTheOneWinningPickForASecondAndOnlyOnceAnAttempt) {
    start();
    playIntoTheTrap();
    run(0.1);
    ASSERT_EQ(hint->verdict(), Verdict::Winnable);
    GemNode* winning = top(0);
    const float home = winning->originScale();
    const int gems = board->getGemTree()->getGemCount();
    const size_t onTray = pool->gems().size();
    const int lives = GameData::getInstance()->getLifeCount();

    CapturedLog log;
    fe::NotificationCenter::getInstance()->post(HintLayer::kHintNotification);
    EXPECT_TRUE(hint->hintUsed());
    EXPECT_EQ(hint->hintedGem(), winning);
    EXPECT_TRUE(hint->hintProven());
    EXPECT_TRUE(log.contains("HintLayer: hint at gem"));
    run(0.25);
    EXPECT_GT(winning->getScale(), home * 1.1f);
    run(0.8);
    EXPECT_EQ(hint->hintedGem(), nullptr);
    EXPECT_FLOAT_EQ(winning->getScale(), home);

    // It picked nothing and changed nothing the player keeps.
    EXPECT_EQ(board->getGemTree()->getGemCount(), gems);
    EXPECT_EQ(pool->gems().size(), onTray);
    EXPECT_EQ(owner.collected, 4);
    EXPECT_EQ(GameData::getInstance()->getLifeCount(), lives);

    EXPECT_FALSE(hint->requestHint());
    EXPECT_EQ(hint->hintedGem(), nullptr);
}

TEST_F(HintStage, ALostPositionIsToldOnceInTheGamesWords) {
    start();
    playIntoTheTrap();
    run(0.1);
    EXPECT_FALSE(hint->lostShown());
    EXPECT_FALSE(hint->messageLabel()->isVisible());

    CapturedLog log;
    tapTop(1);  // the greedy pick: now nothing wins
    run(0.1);
    EXPECT_EQ(hint->verdict(), Verdict::Lost);
    EXPECT_TRUE(hint->lostShown());
    EXPECT_TRUE(hint->messageLabel()->isVisible());
    EXPECT_EQ(hint->messageLabel()->getString(),
              LocalizedString(HintLayer::kNoWinningMoveKey, nullptr));
    // The hint still shows a pick, without claiming it wins.
    EXPECT_TRUE(hint->requestHint());
    EXPECT_NE(hint->hintedGem(), nullptr);
    EXPECT_FALSE(hint->hintProven());

    tapTop(2);
    run(5.0);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(),
                         std::string("HintLayer: no winning move left")),
              1);
    EXPECT_EQ(hint->messageLabel()->getOpacity(), 0);
}

TEST_F(HintStage, AHintAskedWhileTheSearchRunsComesWhenItHasItsAnswer) {
    DealChecker::Budget slow;
    slow.perFrame = 1;
    start(slow);
    run(1.0 / 60);
    ASSERT_NE(hint->verdict(), Verdict::Winnable);
    EXPECT_TRUE(hint->requestHint());
    EXPECT_EQ(hint->hintedGem(), nullptr);
    for (int frame = 0; frame < 60 && !hint->hintedGem(); ++frame) run(1.0 / 60);
    ASSERT_NE(hint->hintedGem(), nullptr);
    EXPECT_TRUE(hint->hintProven());
}

TEST_F(HintStage, PastItsBudgetTheHintIsTheHeuristicPickAndClaimsNothing) {
    DealChecker::Budget tiny;
    tiny.perFrame = 1;
    tiny.perPosition = 2;
    start(tiny);
    run(0.2);
    EXPECT_EQ(hint->verdict(), Verdict::Unknown);
    EXPECT_TRUE(hint->requestHint());
    GemNode* shown = hint->hintedGem();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(hint->hintProven());
    EXPECT_EQ(shown->getGemDepth(), 0);  // a gem that can be picked
    EXPECT_FALSE(hint->lostShown());
}

TEST_F(HintStage, ANewAttemptBringsTheHintBackAndForgetsTheMessage) {
    start();
    playIntoTheTrap();
    tapTop(1);
    run(0.1);
    ASSERT_TRUE(hint->lostShown());
    ASSERT_TRUE(hint->requestHint());

    board->clear();
    pool->clear();
    run(0.1);
    start();
    run(0.1);
    EXPECT_FALSE(hint->hintUsed());
    EXPECT_FALSE(hint->lostShown());
    EXPECT_FALSE(hint->messageLabel()->isVisible());
    EXPECT_EQ(hint->verdict(), Verdict::Winnable);
    EXPECT_TRUE(hint->requestHint());
}

}  // namespace

// The bot in the real game: what it reads of a board agrees with what the board shows,
// and it plays levels from the map through the popups by touches alone.
#include "AutoPlayer.h"
#include "GameSceneStage.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "Scene.h"
#include "VisibleDeal.h"

#include <set>

namespace {

class AutoPlay : public fe::test::GameSceneStage {
protected:
    // Enters a shipped level and waits until its board has dropped in.
    static void enterAndSettle(int level) {
        enter(level);
        for (int i = 0; i < 600 && play()->state() != GamePlayLayerStatePlaying; ++i) step(0.1);
        for (int i = 0; i < 600 && play()->gemsLayer()->isStartAnimationRunning(); ++i) step(0.1);
    }
    static std::vector<GemNode*> gemsOnBoard() {
        std::vector<GemNode*> nodes;
        for (fe::Node* child : play()->gemsLayer()->getChildren())
            if (auto* gem = dynamic_cast<GemNode*>(child)) nodes.push_back(gem);
        return nodes;
    }
};

// The bright gems and their colours as the position has them, and as the board does.
void expectTheSameAsTheBoard(const VisibleDeal& deal, const std::vector<GemNode*>& nodes,
                             GemsLayer* board, GemsPoolLayer* tray) {
    ASSERT_TRUE(deal.position());
    const DealPosition& pos = *deal.position();
    std::set<const GemNode*> bright;
    pos.available().forEach([&](int g) {
        bright.insert(nodes[static_cast<size_t>(g)]);
        EXPECT_EQ(pos.colour(g), nodes[static_cast<size_t>(g)]->getGemColor());
    });
    std::set<const GemNode*> shown(board->visibleNodes().begin(), board->visibleNodes().end());
    EXPECT_EQ(bright, shown);
    EXPECT_EQ(pos.tray().size, static_cast<int>(tray->gems().size()));
}

TEST_F(AutoPlay, TheDealItReadsIsTheBoardAsShownPickAfterPick) {
    launch();
    enterAndSettle(12);
    GemsLayer* board = play()->gemsLayer();
    GemsPoolLayer* tray = play()->gemsPoolLayer();
    // The layout's gems, in the order the deal numbers them: the board's gems on stage.
    const std::vector<GemNode*> nodes = gemsOnBoard();
    VisibleDeal deal;
    ASSERT_TRUE(deal.read(board, tray));
    EXPECT_EQ(deal.position()->remaining(), static_cast<int>(nodes.size()));
    expectTheSameAsTheBoard(deal, nodes, board, tray);
    // Five picks by the heuristic player, each a tap on the gem's middle.
    for (int pick = 0; pick < 5; ++pick) {
        GemNode* gem = deal.choose(uint64_t(pick));
        ASSERT_NE(gem, nullptr);
        const fe::Rect box = gem->getBoundingBox();
        tap(board->convertToWorldSpace(fe::Point(box.getMidX(), box.getMidY())));
        step(0.5);
        ASSERT_TRUE(deal.read(board, tray));
        EXPECT_EQ(deal.position()->remaining(), static_cast<int>(nodes.size()) - pick - 1);
        expectTheSameAsTheBoard(deal, nodes, board, tray);
    }
    // The next attempt is a new deal: read afresh, not through the old one's gems.
    play()->clear();
    enterAndSettle(12);
    ASSERT_TRUE(deal.read(board, tray));
    const std::vector<GemNode*> fresh = gemsOnBoard();
    EXPECT_EQ(deal.position()->remaining(), static_cast<int>(fresh.size()));
    expectTheSameAsTheBoard(deal, fresh, board, tray);
}

TEST_F(AutoPlay, PlaysLevelsFromTheMapByTouchesAndSumsThemUp) {
    launch();
    AutoPlayer bot(3, false, 5);
    std::string line;
    bot.setFinishedCallback([&](const AutoPlayer& b) { line = b.summaryLine(); });
    bot.start();
    for (int i = 0; i < 600 && !bot.isFinished(); ++i) step(1);
    ASSERT_TRUE(bot.isFinished());
    EXPECT_EQ(line, "autoplay: 3 levels played, 3 won, 0 lost, " +
                        std::to_string(bot.summary().stars) + " stars");
    EXPECT_GE(bot.summary().stars, 3);
    // The three first levels won, their records kept as the result popups showed them.
    std::vector<nlohmann::json> levels;
    for (const auto& e : events)
        if (e["type"] == "autoplay_level") levels.push_back(e);
    ASSERT_EQ(levels.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(levels[size_t(n - 1)]["level"], n);
        EXPECT_TRUE(record(n)->isChallenged()) << n;
        EXPECT_EQ(levels[size_t(n - 1)]["stars"], record(n)->star()) << n;
    }
    // It stopped looking: the director's input hook is free and nothing more is tapped.
    forgetWhatHappened();
    step(30);
    for (const auto& e : events) EXPECT_NE(e["type"], "autoplay_level");
}

TEST_F(AutoPlay, GivesUpWithAStuckSummaryWhenNoLevelEnds) {
    // No game scene on stage: nothing it knows how to play.
    fe::Scene* empty = fe::Scene::create();
    fe::Director::getInstance().runWithScene(empty);
    AutoPlayer bot(2, true);
    bot.start();
    step(AutoPlayer::kStuckSeconds + 5);
    ASSERT_TRUE(bot.isFinished());
    EXPECT_TRUE(bot.summary().stuck);
    EXPECT_EQ(bot.summaryLine(), "autoplay: 0 levels played, 0 won, 0 lost, 0 stars, stuck");
}

}  // namespace

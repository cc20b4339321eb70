#pragma once
// Shared by the play-screen tests: the launched game, and a player who reads the board's
// own state (which gems lie on which, their colours) to choose the next gem, finds a point
// of the screen where a finger takes exactly that gem, and taps it there.
#include "GameData.h"
#include "GameSceneStage.h"
#include "GameScoreLayer.h"
#include "GemNode.h"
#include "GemTree.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "PickPlanner.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace playtest {

// The gems a player can see on the board, planned from the board's own links and colours
// and from what the tray holds.
class BoardPlanner {
public:
    BoardPlanner(GemsLayer* board, GemsPoolLayer* tray) {
        GemTree* tree = board->getGemTree();
        for (int f = 0; tree && f < tree->getFloorCount(); ++f)
            for (GemNode* gem : tree->getGemsArray(f)) _nodes.push_back(gem);
        std::vector<PickPlanner::Gem> gems;
        for (GemNode* gem : _nodes) {
            PickPlanner::Gem g{gem->getGemColor(), {}};
            for (int q = 0; q < kQuadrantCount; ++q)
                if (GemNode* child = gem->getGemChild(static_cast<QuadrantEnum>(q)))
                    g.coveredBy.push_back(indexOf(child));
            gems.push_back(g);
        }
        std::map<int, int> held;
        for (GemNode* gem : tray->gems()) held[gem->getGemColor()] += 1;
        _planner = std::make_unique<PickPlanner>(std::move(gems), std::move(held));
    }
    std::vector<GemNode*> win() { return nodes(_planner->win()); }
    std::vector<GemNode*> fill() { return nodes(_planner->fill()); }

private:
    int indexOf(const GemNode* gem) const {
        return static_cast<int>(std::find(_nodes.begin(), _nodes.end(), gem) - _nodes.begin());
    }
    std::vector<GemNode*> nodes(const std::vector<int>& picks) const {
        std::vector<GemNode*> out;
        for (int i : picks) out.push_back(_nodes[static_cast<size_t>(i)]);
        return out;
    }

    std::vector<GemNode*> _nodes;
    std::unique_ptr<PickPlanner> _planner;
};

class PlayScreenTest : public fe::test::GameSceneStage {
protected:
    void SetUp() override {
        GameSceneStage::SetUp();
        launch();
    }

    GemsLayer* board() const { return play()->gemsLayer(); }
    GemsPoolLayer* tray() const { return play()->gemsPoolLayer(); }
    GameScoreLayer* panel() const { return play()->scoreLayer(); }

    // Enters the level and waits, in frames, until the player may pick.
    void enterAndWaitForPlay(int level) {
        enter(level);
        for (int i = 0; i < 60 * 20 && play()->state() != GamePlayLayerStatePlaying; ++i)
            step(1.0 / 60);
        ASSERT_EQ(play()->state(), GamePlayLayerStatePlaying) << "level " << level;
    }

    // The middle of a node on screen, where a finger presses a button.
    static fe::Point centre(const fe::Node* node) {
        return node->convertToWorldSpace(
            fe::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // A point on screen where a finger takes exactly this gem of the board.
    fe::Point screenPointOf(GemNode* gem) const {
        const fe::Rect box = gem->getBoundingBox();
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const fe::Point p(box.getMinX() + box.size.width * fx,
                                  box.getMinY() + box.size.height * fy);
                if (FindNodeContainPoint(p, board()->visibleNodes()) == gem)
                    return board()->convertToWorldSpace(p);
            }
        ADD_FAILURE() << "no point of the screen takes the gem";
        return fe::Point();
    }
    // Taps each gem in turn, giving each `pause` seconds before the next.
    void tapInTurn(const std::vector<GemNode*>& gems, double pause) {
        for (GemNode* gem : gems) {
            tap(screenPointOf(gem));
            step(pause);
        }
    }
    // Plays the level to its end through taps on uncovered gems; a pause over 4 s
    // between picks breaks every combo, a short one keeps them going.
    void winByTaps(double pause) {
        std::vector<GemNode*> picks = BoardPlanner(board(), tray()).win();
        ASSERT_FALSE(picks.empty()) << "the deal has no winning order";
        tapInTurn(picks, pause);
        step(4);
    }

    // A deal of three colours can never fill the tray; such deals are left (nothing
    // picked, nothing spent) until one comes that can. Returns the filling picks.
    std::vector<GemNode*> enterADealThatCanFillTheTray(int level) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            enterAndWaitForPlay(level);
            std::vector<GemNode*> picks = BoardPlanner(board(), tray()).fill();
            if (!picks.empty()) {
                forgetWhatHappened();
                return picks;
            }
            play()->btnExitSelected();
        }
        ADD_FAILURE() << "no deal of level " << level << " can fill the tray";
        return {};
    }

    static int lives() { return GameData::getInstance()->getLifeCount(); }
    static bool onStage(const fe::Node* node) { return node && node->getParent() == game(); }
};

}  // namespace playtest

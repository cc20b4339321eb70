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

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace playtest {

// Orders of picks worked out on a copy of the covering links: which gems may be taken
// when, and what the tray holds after each pick (three of a colour vanish).
class PickPlanner {
public:
    // Plans from the board as it stands, with what the tray holds already.
    PickPlanner(GemsLayer* board, GemsPoolLayer* tray) : PickPlanner(board) {
        for (GemNode* gem : tray->gems()) _held[gem->getGemColor()] += 1;
    }
    explicit PickPlanner(GemsLayer* board) {
        GemTree* tree = board->getGemTree();
        for (int f = 0; tree && f < tree->getFloorCount(); ++f)
            for (GemNode* gem : tree->getGemsArray(f)) _gems.push_back(gem);
        for (GemNode* gem : _gems) {
            uint64_t covers = 0;
            for (int q = 0; q < kQuadrantCount; ++q)
                if (GemNode* child = gem->getGemChild(static_cast<QuadrantEnum>(q)))
                    covers |= bit(indexOf(child));
            _coveredBy.push_back(covers);
        }
    }

    // Clears the board without the tray ever holding `capacity` gems; empty when no
    // order does.
    std::vector<GemNode*> win(int capacity = 7) {
        _triplesAllowed = true;
        return search(capacity, [this](uint64_t gone, int) { return gone == all(); });
    }
    // Fills the tray to `capacity` with no triple on the way; empty when no order does.
    std::vector<GemNode*> fill(int capacity = 7) {
        _triplesAllowed = false;
        return search(capacity, [capacity](uint64_t, int held) { return held == capacity; });
    }

private:
    using Goal = std::function<bool(uint64_t gone, int held)>;
    static uint64_t bit(int i) { return uint64_t{1} << i; }
    uint64_t all() const { return _gems.size() == 64 ? ~uint64_t{0} : bit(int(_gems.size())) - 1; }
    int indexOf(const GemNode* gem) const {
        for (size_t i = 0; i < _gems.size(); ++i)
            if (_gems[i] == gem) return int(i);
        return -1;
    }

    std::vector<GemNode*> search(int capacity, const Goal& goal) {
        std::vector<GemNode*> picks;
        std::set<uint64_t> dead;
        std::map<int, int> tray = _held;
        if (_gems.size() > 64 || !dfs(0, tray, capacity, goal, dead, picks)) picks.clear();
        return picks;
    }

    // The tray follows from the gems gone (each colour's count mod 3), so a position
    // that led nowhere once leads nowhere again.
    bool dfs(uint64_t gone, std::map<int, int>& tray, int capacity, const Goal& goal,
             std::set<uint64_t>& dead, std::vector<GemNode*>& picks) {
        int held = 0;
        for (auto& [colour, n] : tray) held += n;
        if (goal(gone, held)) return true;
        if (held >= capacity || dead.count(gone)) return false;
        // Colours already on the tray first: they finish triples sooner.
        std::vector<int> order;
        for (int i = 0; i < int(_gems.size()); ++i)
            if (!(gone & bit(i)) && !(_coveredBy[size_t(i)] & ~gone)) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return tray[_gems[size_t(a)]->getGemColor()] > tray[_gems[size_t(b)]->getGemColor()];
        });
        for (int i : order) {
            const int colour = _gems[size_t(i)]->getGemColor();
            const int before = tray[colour];
            if (before == 2 && !_triplesAllowed) continue;
            tray[colour] = (before + 1) % 3;
            picks.push_back(_gems[size_t(i)]);
            if (dfs(gone | bit(i), tray, capacity, goal, dead, picks)) return true;
            picks.pop_back();
            tray[colour] = before;
        }
        dead.insert(gone);
        return false;
    }

    std::vector<GemNode*> _gems;
    std::vector<uint64_t> _coveredBy;  // the gems lying on each gem, as a set of indexes
    bool _triplesAllowed = true;
    std::map<int, int> _held;  // the tray's gems by colour before the first pick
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
        std::vector<GemNode*> picks = PickPlanner(board(), tray()).win();
        ASSERT_FALSE(picks.empty()) << "the deal has no winning order";
        tapInTurn(picks, pause);
        step(4);
    }

    // A deal of three colours can never fill the tray; such deals are left (nothing
    // picked, nothing spent) until one comes that can. Returns the filling picks.
    std::vector<GemNode*> enterADealThatCanFillTheTray(int level) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            enterAndWaitForPlay(level);
            std::vector<GemNode*> picks = PickPlanner(board(), tray()).fill();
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

#pragma once
// The play screen's stand-in for the board, scale and score-panel tests: it notes what
// it is told and answers nothing.
#include "GemNode.h"
#include "Geometry.h"
#include "IGamePlayLayer.h"
#include "RefPtr.h"

#include <functional>
#include <vector>

namespace gemtest {

struct Cleared {
    int score;
    fe::Point position;
};

class RecordingOwner : public IGamePlayLayer {
public:
    void gameReadyOver() override { ++readyCount; }
    void collectGemNode(GemNode* gem) override { collected.emplace_back(gem); }
    void clearupGems(int score, fe::Point position) override {
        cleared.push_back({score, position});
    }
    void checkGameWin() override { ++winChecks; }
    void checkGameLose() override {
        ++loseChecks;
        if (onLose) onLose();
    }
    void showToolbox() override {}
    void useItem(ItemModel*) override {}
    void buyItem(ItemModel*) override {}
    void reloadItem(ItemModel*) override {}
    void playon() override {}
    void giveup() override {}

    int readyCount = 0;
    std::vector<fe::RefPtr<GemNode>> collected;
    std::vector<Cleared> cleared;
    int winChecks = 0;
    int loseChecks = 0;
    std::function<void()> onLose;  // runs inside the loss report
};

}  // namespace gemtest

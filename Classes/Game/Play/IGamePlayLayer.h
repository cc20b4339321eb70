#pragma once
#include "Geometry.h"

class GemNode;
class ItemModel;

// How the pieces of the play screen (board, scale, score panel, toolbox, popups) report
// to the play controller. Holders keep it as a plain pointer and call nothing without one.
class IGamePlayLayer {
public:
    // The board's drop-in is over (dropped or skipped).
    virtual void gameReadyOver() = 0;
    // A picked gem has left the board; it still stands at its board position.
    virtual void collectGemNode(GemNode* gem) = 0;
    // A triple cleared on the scale: 10 × combo points at its middle gem.
    virtual void clearupGems(int score, fe::Point position) = 0;
    virtual void checkGameWin() = 0;
    virtual void checkGameLose() = 0;
    virtual void showToolbox() = 0;
    virtual void useItem(ItemModel* item) = 0;
    virtual void buyItem(ItemModel* item) = 0;
    virtual void reloadItem(ItemModel* item) = 0;
    virtual void playon() = 0;
    virtual void giveup() = 0;

protected:
    // Never owned through this interface.
    ~IGamePlayLayer() = default;
};

#pragma once
#include "DealBoard.h"
#include "DealPosition.h"

#include <cstdint>
#include <optional>
#include <vector>

class GemNode;
class GemsLayer;
class GemsPoolLayer;
class GemTree;

// The board as a player sees it, for the game's heuristic player: the places of the gems
// still lying there (which lies on which follows from them, as the picture shows), the
// colours of the bright ones and the colours on the tray. Dimmed gems count as colour 0:
// the player does not need them. The board's layout is read once an attempt, when its
// gems have dropped in; each look takes off what has gone since.
class VisibleDeal {
public:
    // Reads the screen now; false when there is no board to read.
    bool read(GemsLayer* board, GemsPoolLayer* tray);
    // The gem the heuristic player would pick, or nullptr when every pick fills the tray
    // (`forced` then names one anyway, the first uncovered gem, or nullptr when none is).
    GemNode* choose(uint64_t seed, GemNode** forced = nullptr) const;
    const std::optional<DealPosition>& position() const { return _position; }

private:
    const GemTree* _attempt = nullptr;  // only compared: which attempt the layout is of
    std::optional<DealBoard> _board;
    std::vector<GemNode*> _nodes;  // not owned; by layout index, checked against the board
    std::optional<DealPosition> _position;
};

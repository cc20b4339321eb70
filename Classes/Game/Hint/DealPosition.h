#pragma once
#include "DealBoard.h"
#include "GemSet.h"
#include "TrayCounts.h"

#include <vector>

// One attempt in progress: which gems are gone, which lie uncovered, what waits on the
// tray. Picks can be taken back, so a search walks one position up and down.
class DealPosition {
public:
    DealPosition(const DealBoard& board, const std::vector<int>& colours);

    const DealBoard& board() const { return *_board; }
    int colour(int g) const { return _colours[static_cast<size_t>(g)]; }
    const GemSet& available() const { return _available; }
    const GemSet& removed() const { return _removed; }
    const TrayCounts& tray() const { return _tray; }
    int remaining() const { return _remaining; }
    bool cleared() const { return _remaining == 0 && _tray.size == 0; }

    bool covered(int g) const { return _covers[static_cast<size_t>(g)] > 0; }
    // How many gems picking g would uncover: those it is the last cover of.
    int uncovers(int g) const;
    // g must be available.
    TrayCounts::Pick pick(int g);
    void unpick(int g, TrayCounts::Pick how);

    // What boosters do: take a gem off the board, covered or not, without the tray;
    // repaint a gem; empty the tray of one colour.
    void takeOff(int g);
    void setColour(int g, int colour) { _colours[static_cast<size_t>(g)] = colour; }
    void clearTrayColour(int colour) { _tray.removeColour(colour); }
    // A position in the middle of an attempt: what waits on the tray now.
    void setTray(const TrayCounts& tray) { _tray = tray; }

private:
    void lift(int g);  // off the board, uncovering what it was the last cover of

    const DealBoard* _board;
    std::vector<int> _colours;
    std::vector<int> _covers;  // children still on the board, per gem
    GemSet _available;
    GemSet _removed;
    TrayCounts _tray;
    int _remaining;
};

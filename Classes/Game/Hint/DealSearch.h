#pragma once
#include "DealPosition.h"
#include "GemSet.h"
#include "LostTable.h"

#include <cstdint>
#include <vector>

// The search for a winning order of picks from one position, walked one position at a
// time so it can stop after any number of them and go on later where it stopped: the
// level tools run it to the end, the game a few thousand positions a frame.
//
// Depth first over the picks, with the positions proved lost remembered. A position is
// the set of gems gone since the start; the tray follows from it, and uncovered gems of
// one colour that lie on nothing are interchangeable, so positions that differ only in
// which of them went count as one. Picks that complete a triple come first, then those
// that uncover most gems.
class DealSearch {
public:
    enum class State { Searching, Won, Lost };

    // The start is copied; its board must outlive the search. The table is cleared.
    DealSearch(const DealPosition& start, LostTable& lost);

    // Visits at most `positions` more positions and says where the search stands.
    State run(uint64_t positions);
    State state() const { return _state; }
    uint64_t visited() const { return _visited; }
    // The picks of a winning order from the start, once won.
    const std::vector<int>& path() const { return _path; }

private:
    struct Move {
        int gem;
        int score;
    };
    struct Frame {
        GemSet key;
        size_t next = 0;
        TrayCounts::Pick how = TrayCounts::Pick::Placed;  // of the pick taken from here
    };

    GemSet key() const;
    // Generates and orders the picks of the present position into the frame's list.
    void expand(size_t depth);
    // The present position is lost: back to the one before.
    void retreat();

    DealPosition _pos;
    LostTable& _lost;
    State _state = State::Searching;
    bool _entering = true;  // the present position has not been visited yet
    uint64_t _visited = 0;
    std::vector<Frame> _frames;
    std::vector<std::vector<Move>> _moves;  // per depth, reused
    std::vector<bool> _free;                // lies on nothing
    std::vector<std::vector<int>> _groups;  // interchangeable gems, one list a colour
    GemSet _groupMask;
    std::vector<int> _path;
};

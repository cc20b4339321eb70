/*
 * Keeps a count of remaining covers per gem, from which the set of available gems is updated as
 * gems come and go. Picking lifts a gem and adds its colour to the tray; unpicking reverses both,
 * so picks must be taken back last first, each with the result its pick returned.
 */
#include "DealPosition.h"

DealPosition::DealPosition(const DealBoard& board, const std::vector<int>& colours)
    : _board(&board), _colours(colours), _remaining(board.size()) {
    _covers.resize(static_cast<size_t>(board.size()));
    for (int g = 0; g < board.size(); ++g) {
        _covers[static_cast<size_t>(g)] = board.childCount(g);
        if (_covers[static_cast<size_t>(g)] == 0) _available.set(g);
    }
}

int DealPosition::uncovers(int g) const {
    int n = 0;
    // The fathers of g are the gems beneath it; a count of 1 means g is the last one on top.
    for (int f : _board->fathers(g))
        if (f != DealBoard::kNone && _covers[static_cast<size_t>(f)] == 1 && !_removed.test(f)) ++n;
    return n;
}

void DealPosition::lift(int g) {
    _available.reset(g);
    _removed.set(g);
    --_remaining;
    // A booster may have taken a gem from under this one: it stays gone.
    for (int f : _board->fathers(g))
        if (f != DealBoard::kNone && --_covers[static_cast<size_t>(f)] == 0 && !_removed.test(f))
            _available.set(f);
}

TrayCounts::Pick DealPosition::pick(int g) {
    lift(g);
    return _tray.add(colour(g));
}

void DealPosition::unpick(int g, TrayCounts::Pick how) {
    _tray.undo(colour(g), how);
    // A count that was 0 before the increment means the father lay uncovered until g came back.
    for (int f : _board->fathers(g))
        if (f != DealBoard::kNone && _covers[static_cast<size_t>(f)]++ == 0) _available.reset(f);
    _removed.reset(g);
    _available.set(g);
    ++_remaining;
}

void DealPosition::takeOff(int g) {
    // Lifting a gem twice would lower its fathers' counts twice and uncover them too early.
    if (!_removed.test(g)) lift(g);
}

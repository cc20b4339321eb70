/*
 * Walks the picks depth first with an explicit stack, so the walk can pause between two positions
 * and resume. Entering a position looks its key up among the lost ones, then lists its moves; each
 * turn of the loop tries the next move or, when none is left, records the loss and steps back. The
 * one position object is changed by pick and unpick, so _path, _frames and _pos must move
 * together.
 */
#include "DealSearch.h"

#include <algorithm>

DealSearch::DealSearch(const DealPosition& start, LostTable& lost)
    : _pos(start), _lost(lost), _moves(static_cast<size_t>(start.remaining()) + 1) {
    // Keys leave out the starting tray and the colours, so losses from another start would be
    // wrong here.
    _lost.clear();
    const DealBoard& board = _pos.board();
    // Reserved for the deepest line, one pick per remaining gem plus the start, so pushing a frame
    // never reallocates.
    _frames.reserve(_moves.size());
    _free.resize(static_cast<size_t>(board.size()));
    // Uncovered gems that lie on nothing differ only by colour: group those still there.
    std::vector<std::vector<int>> byColour(TrayCounts::kMaxColour + 1);
    for (int g = 0; g < board.size(); ++g) {
        bool onNothing = true;
        for (int f : board.fathers(g)) onNothing &= f == DealBoard::kNone;
        _free[static_cast<size_t>(g)] = onNothing;
        if (onNothing && !_pos.removed().test(g))
            byColour[static_cast<size_t>(_pos.colour(g))].push_back(g);
    }
    for (auto& group : byColour)
        if (group.size() >= 2) {
            for (int g : group) _groupMask.set(g);
            _groups.push_back(std::move(group));
        }
}

GemSet DealSearch::key() const {
    GemSet k = _pos.removed();
    for (size_t w = 0; w < k.words.size(); ++w) k.words[w] &= ~_groupMask.words[w];
    for (const auto& group : _groups) {
        int gone = 0;
        for (int g : group) gone += _pos.removed().test(g);
        // Marks the first uncovered members in place of those really gone. With a group of 4, 7
        // and 9 all uncovered, losing 9 or losing 4 both give a key with 4 set.
        for (size_t i = 0; gone > 0 && i < group.size(); ++i)
            if (!_pos.covered(group[i])) {
                k.set(group[i]);
                --gone;
            }
    }
    return k;
}

void DealSearch::expand(size_t depth) {
    auto& moves = _moves[depth];
    moves.clear();
    const TrayCounts& tray = _pos.tray();
    uint32_t freeColoursSeen = 0;
    _pos.available().forEach([&](int g) {
        const int c = _pos.colour(g);
        if (!tray.survives(c)) return;
        if (_free[static_cast<size_t>(g)]) {
            // One gem stands for all uncovered free gems of its colour. Each colour takes a bit,
            // so colours must stay below 32.
            if (freeColoursSeen >> c & 1) return;
            freeColoursSeen |= 1u << c;
        }
        // A gem that uncovers two and has one of its colour on the tray scores 23; the 1000 for a
        // triple is meant to outrank that.
        int score = _pos.uncovers(g) * 10 + tray.count[static_cast<size_t>(c)] * 3;
        if (tray.completesTriple(c)) score += 1000;
        moves.push_back({g, score});
    });
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.score > b.score; });
}

void DealSearch::retreat() {
    if (_frames.empty()) {
        _state = State::Lost;
        return;
    }
    // The lost position has no frame on the stack by now, so the back frame belongs to its parent
    // and holds the result of the pick to undo.
    _pos.unpick(_path.back(), _frames.back().how);
    _path.pop_back();
}

DealSearch::State DealSearch::run(uint64_t positions) {
    const uint64_t limit = _visited + positions;
    while (_state == State::Searching) {
        if (_entering) {
            // Tested before the limit, so a win reached by the last allowed visit is reported in
            // this call.
            if (_pos.cleared()) {
                _state = State::Won;
                break;
            }
            // _entering stays true here, so the next call begins by visiting this same position.
            if (_visited >= limit) break;
            ++_visited;
            _entering = false;
            GemSet k = key();
            if (_lost.contains(k)) {
                retreat();
                continue;
            }
            expand(_frames.size());
            _frames.push_back({k, 0, TrayCounts::Pick::Placed});
        }
        Frame& top = _frames.back();
        const auto& moves = _moves[_frames.size() - 1];
        if (top.next < moves.size()) {
            const int g = moves[top.next++].gem;
            top.how = _pos.pick(g);
            _path.push_back(g);
            _entering = true;
        } else {
            // All moves have been undone by now, so the key stored on entry still describes the
            // present position.
            _lost.insert(top.key);
            _frames.pop_back();
            retreat();
        }
    }
    return _state;
}

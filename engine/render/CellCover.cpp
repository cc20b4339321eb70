/*
 * Turns a grid of marks into rectangles by a greedy sweep from the top row down, with price()
 * judging each merge. Rectangles that may still grow wait in _carried; one that no run of the next
 * row continues moves to _built for good. The choices are local, so the result need not be the
 * cheapest cover possible.
 */
#include "CellCover.h"

#include <algorithm>

namespace fe {

// Corners are included, hence the + 1: a box from cell 2 to cell 4 is 3 wide.
double CellCover::price(const Box& box, const Prices& prices) {
    const double w = box.x1 - box.x0 + 1, h = box.y1 - box.y0 + 1;
    return w * h * prices.cell + (w + h) * prices.edge + prices.piece;
}

const std::vector<CellCover::Box>& CellCover::cover(const std::vector<uint8_t>& marked, int wide,
                                                    int high, const Prices& prices) {
    _built.clear();
    _carried.clear();
    for (int y = 0; y < high; ++y) {
        // The row's runs, neighbours joined where that costs less.
        _runs.clear();
        const uint8_t* row = &marked[size_t(y) * size_t(wide)];
        for (int x = 0; x < wide;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int z = x;
            while (z + 1 < wide && row[z + 1]) ++z;
            const Box run{x, y, z, y};
            x = z + 1;
            if (!_runs.empty()) {
                const Box joined{_runs.back().x0, y, z, y};
                // A joined run also takes in the unmarked cells between. With prices of 1 a cell,
                // 1 an edge and 10 a piece, runs 0 to 1 and 3 to 4 cost 15 each, while 0 to 4
                // costs 5 + 6 + 10 = 21, so they join.
                if (price(joined, prices) < price(_runs.back(), prices) + price(run, prices)) {
                    _runs.back() = joined;
                    continue;
                }
            }
            _runs.push_back(run);
        }
        // Each run carried on from the rectangle above that saves most by it.
        _next.clear();
        _taken.assign(_carried.size(), 0);
        for (const Box& run : _runs) {
            size_t best = _carried.size();
            double bestSaving = 0;
            for (size_t i = 0; i < _carried.size(); ++i) {
                const Box& above = _carried[i];
                // Rectangles that meet the run at a corner only may still merge. A taken one is
                // out, as it can carry on into a single run.
                if (_taken[i] || above.x1 < run.x0 - 1 || above.x0 > run.x1 + 1) continue;
                const Box merged{std::min(above.x0, run.x0), above.y0, std::max(above.x1, run.x1),
                                 y};
                const double saving =
                    price(above, prices) + price(run, prices) - price(merged, prices);
                // Starting from zero, a merge that saves nothing is refused, and of equal savings
                // the first found wins.
                if (saving > bestSaving) {
                    bestSaving = saving;
                    best = i;
                }
            }
            if (best < _carried.size()) {
                _taken[best] = 1;
                const Box& above = _carried[best];
                _next.push_back(
                    {std::min(above.x0, run.x0), above.y0, std::max(above.x1, run.x1), y});
            } else {
                _next.push_back(run);
            }
        }
        for (size_t i = 0; i < _carried.size(); ++i) {
            // Nothing in this row continues these, so they can't grow any more.
            if (!_taken[i]) _built.push_back(_carried[i]);
        }
        _carried.swap(_next);
    }
    _built.insert(_built.end(), _carried.begin(), _carried.end());
    return _built;
}

}  // namespace fe

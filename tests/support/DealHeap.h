#pragma once
// Small boards for the solver tests: piles of gems standing straight up, one pile per
// place, so the order inside a pile is forced and a board is easy to read.
#include "DealBoard.h"

#include <vector>

namespace deal_heap {

struct Heap {
    std::vector<GemPlace> places;
    std::vector<int> colours;
};

// Each pile is listed top first; piles stand three columns apart so they never touch.
inline Heap piles(const std::vector<std::vector<int>>& tops) {
    Heap h;
    for (size_t p = 0; p < tops.size(); ++p) {
        const auto& pile = tops[p];
        for (size_t i = 0; i < pile.size(); ++i) {
            const int floor = static_cast<int>(pile.size() - 1 - i);
            h.places.push_back({floor, static_cast<int>(p) * 3, 0});
            h.colours.push_back(pile[i]);
        }
    }
    return h;
}

}  // namespace deal_heap

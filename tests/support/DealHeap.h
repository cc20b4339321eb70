#pragma once
// Small boards for the solver and hint tests: piles of gems standing straight up, one
// pile per place, so the order inside a pile is forced and a board is easy to read; and
// the plain truth about them by the game's own tray rules, trying every order.
#include "DealBoard.h"
#include "TrayRules.h"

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

inline bool uncovered(const DealBoard& b, const std::vector<bool>& gone, int g) {
    for (int c : b.children(g))
        if (c != DealBoard::kNone && !gone[static_cast<size_t>(c)]) return false;
    return true;
}

// Replays picks by the game's own tray rules from a position (the gems gone, the tray):
// true when they clear board and tray.
inline bool clears(const DealBoard& b, const std::vector<int>& colours,
                   const std::vector<int>& picks, std::vector<bool> gone, TrayRules tray) {
    gone.resize(static_cast<size_t>(b.size()), false);
    for (int g : picks) {
        if (g < 0 || g >= b.size() || gone[static_cast<size_t>(g)] || !uncovered(b, gone, g))
            return false;
        gone[static_cast<size_t>(g)] = true;
        tray.add(colours[static_cast<size_t>(g)]);
        if (tray.isFull()) return false;
    }
    for (bool g : gone)
        if (!g) return false;
    return tray.size() == 0;
}

inline bool clears(const DealBoard& b, const std::vector<int>& colours,
                   const std::vector<int>& picks) {
    return clears(b, colours, picks, {}, TrayRules());
}

// Every order, nothing remembered: only for boards of a dozen gems or so.
inline bool exhaustive(const DealBoard& b, const std::vector<int>& colours, std::vector<bool>& gone,
                       const TrayRules& tray) {
    bool left = false;
    for (int g = 0; g < b.size(); ++g) {
        if (gone[static_cast<size_t>(g)]) continue;
        left = true;
        if (!uncovered(b, gone, g)) continue;
        TrayRules next = tray;
        next.add(colours[static_cast<size_t>(g)]);
        if (next.isFull()) continue;
        gone[static_cast<size_t>(g)] = true;
        const bool won = exhaustive(b, colours, gone, next);
        gone[static_cast<size_t>(g)] = false;
        if (won) return true;
    }
    return !left && tray.size() == 0;
}

inline bool exhaustive(const DealBoard& b, const std::vector<int>& colours) {
    std::vector<bool> gone(static_cast<size_t>(b.size()), false);
    return exhaustive(b, colours, gone, TrayRules());
}

}  // namespace deal_heap

/*
 * Rates each uncovered gem from boxes, floors and tray colours alone, keeping no state between
 * calls. choose() scores a gem by the colours held and by uncovers(), which asks liesOn() about
 * pairs of gems. Two leaders run side by side: the best pick that does not fill the tray, and the
 * best of any kind, returned when no pick passes that test.
 */
#include "PickChooser.h"

#include <algorithm>
#include <map>

namespace {

// An overlap under a tenth of a gem is the edge of a neighbour, not a gem lying on it.
constexpr float kOverlapShare = 0.1f;

float overlapArea(const fe::Rect& a, const fe::Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

bool PickChooser::liesOn(const Gem& upper, const Gem& lower) {
    if (upper.floor <= lower.floor) return false;
    const float smaller = std::min(upper.box.size.width * upper.box.size.height,
                                   lower.box.size.width * lower.box.size.height);
    // For two 60 by 60 gems the smaller area is 3600, so the overlap must exceed 360: a strip 5
    // wide (300) is an edge, one 7 wide (420) is a cover.
    return smaller > 0 && overlapArea(upper.box, lower.box) > kOverlapShare * smaller;
}

int PickChooser::uncovers(const std::vector<Gem>& gems, int g) {
    int n = 0;
    const Gem& picked = gems[static_cast<size_t>(g)];
    for (const Gem& lower : gems) {
        if (lower.uncovered || !liesOn(picked, lower)) continue;
        // One other cover keeps the lower gem dimmed, so the search stops at the first.
        bool others = false;
        for (size_t i = 0; i < gems.size() && !others; ++i)
            others = static_cast<int>(i) != g && liesOn(gems[i], lower);
        n += !others;
    }
    return n;
}

int PickChooser::choose(const std::vector<Gem>& gems, const std::vector<int>& tray, bool& safe,
                        const std::vector<double>& tieBreak) {
    std::map<int, int> held, free;
    for (int c : tray) ++held[c];
    for (const Gem& gem : gems)
        if (gem.uncovered) ++free[gem.colour];
    const int size = static_cast<int>(tray.size());
    int best = -1, fallback = -1;
    double bestScore = 0, fallbackScore = 0;
    size_t nth = 0;
    for (size_t i = 0; i < gems.size(); ++i) {
        const Gem& gem = gems[i];
        if (!gem.uncovered) continue;
        const int h = held[gem.colour];
        const int others = free[gem.colour] - 1;  // uncovered besides this one
        const int opens = uncovers(gems, static_cast<int>(i));
        double score;
        if (h == 2) {
            score = 10000.0 + opens;
        } else {
            score = 40.0 * opens;
            // With 4 on the tray, none of this colour held and two others uncovered, this gives
            // 300; the branch below takes 150 * 2 off for the fifth slot, leaving just the 40 per
            // gem opened.
            score += h + 1 + others >= 3 ? 300.0 + 100.0 * h : 60.0 * h;
            const int after = size + 1;
            if (after >= kTrayCapacity - 1 && h + 1 + others < 3)
                score -= 2000.0;
            else if (after >= 4 && h == 0)
                score -= 150.0 * (after - 3);
        }
        // Scores are whole numbers until here, so a tie break under 1 decides only between equals.
        if (nth < tieBreak.size()) score += tieBreak[nth];
        ++nth;
        // With 6 on the tray, only a pick that completes a triple survives.
        const bool survives = h == 2 || size + 1 < kTrayCapacity;
        if (survives && (best < 0 || score > bestScore)) {
            best = static_cast<int>(i);
            bestScore = score;
        }
        if (fallback < 0 || score > fallbackScore) {
            fallback = static_cast<int>(i);
            fallbackScore = score;
        }
    }
    safe = best >= 0;
    return best >= 0 ? best : fallback;
}

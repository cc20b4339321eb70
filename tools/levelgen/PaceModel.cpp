/*
 * Replays a pick order on a fresh position against a simulated clock, and turns the gaps between
 * triples into combo points. An unavailable pick or a full tray ends the replay, keeping the
 * points so far.
 */
#include "PaceModel.h"

#include "DealPosition.h"
#include "SplitMix.h"

#include <cmath>

int PaceModel::score(const DealBoard& board, const std::vector<int>& colours,
                     const std::vector<int>& picks, uint64_t seed) {
    SplitMix rng(seed);
    DealPosition pos(board, colours);
    double now = 0.0;
    double lastTriple = -1e9;
    int combo = 0;
    int total = 0;
    for (int g : picks) {
        if (!pos.available().test(g)) break;
        int choices = 0;
        pos.available().forEach([&](int) { ++choices; });
        // Log-normal thinking time around 0.3 s + 0.03 s per uncovered gem.
        const double u1 = rng.uniform() + 1e-12, u2 = rng.uniform();
        const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
        double think = (0.3 + 0.03 * choices) * std::exp(0.45 * normal);
        if (pos.tray().count[static_cast<size_t>(pos.colour(g))] == 0) think += 0.35;
        now += 0.45 + think;
        const TrayCounts::Pick how = pos.pick(g);
        if (how == TrayCounts::Pick::Triple) {
            // Triples at 5, 8 and 13 s run the combo 1, 2, 1 and score 10 + 20 + 10 = 40.
            combo = now - lastTriple < kComboWindow ? combo + 1 : 1;
            total += 10 * combo;
            lastTriple = now;
        } else if (how == TrayCounts::Pick::Full) {
            break;
        }
    }
    return total;
}

#pragma once
#include "DealBoard.h"

#include <cstdint>
#include <vector>

// Scores an order of picks as a person would play it: each pick takes a reaction time
// plus a thinking time that grows with the choices on the board, a little longer when
// the pick builds no pair. A triple within 4 s of the one before continues the combo
// and scores 10 × combo; a slower one starts again at 10.
class PaceModel {
public:
    static constexpr double kComboWindow = 4.0;  // seconds

    // The score of the picks (all of them, won or lost) at a human pace.
    static int score(const DealBoard& board, const std::vector<int>& colours,
                     const std::vector<int>& picks, uint64_t seed);
    // The score with every triple inside the combo window: the best an order can score.
    static int bestScore(int triples) { return 5 * triples * (triples + 1); }
};

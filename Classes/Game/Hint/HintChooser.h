#pragma once
#include "DealChecker.h"
#include "DealPosition.h"

#include <cstdint>

// One suggested pick. Proven: the search showed that the deal can still be won after
// it. Otherwise it is only what the strong heuristic player would pick, and the game
// claims nothing about it.
struct Hint {
    int gem = -1;  // −1: no pick to suggest (every uncovered gem would fill the tray)
    bool proven = false;
};

// Chooses the hint for the present position from what the checker has found so far.
class HintChooser {
public:
    static Hint choose(const DealChecker& checker, const DealPosition& now, uint64_t seed);
};

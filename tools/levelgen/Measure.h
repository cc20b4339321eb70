#pragma once
#include "LayoutGenerator.h"
#include "Solver.h"

#include <cstdint>
#include <vector>

struct MeasureOptions {
    int colourings = 500;
    uint64_t seed = 1;  // seeds the engine's random source before the first deal
    SolverBudget budget{};
    int threads = 4;
    // Deal with the compact copy of the game's generator (same draws, same colours).
    bool quickDeals = false;
    // The level's number decides the boosters of the boosted player (none below 4).
    int level = 0;
};

// What a level's colourings say about it.
struct LevelStats {
    int colourings = 0;
    double winnable = 0;      // share the solver proves winnable
    double unknown = 0;       // share left undecided by the node budget
    double heuristicWin = 0;  // share the strong heuristic player clears
    double humanWin = 0;      // share the human-pace player clears
    double boostedWin = 0;    // share the heuristic player clears with the level's boosters
    double meanNodes = 0;
    std::vector<int> scores;  // human-pace scores of cleared deals, ascending
    int bestScore = 0;        // every triple inside the combo window
    int target3 = 0;
};

// Deals the colourings one after another with the game's generator (so the same seed
// gives the same deals), then judges them on worker threads.
LevelStats measureLevel(const Layout& layout, int colourCount, const MeasureOptions& options);

// The third target from the scores: three stars need a score above what four in five
// cleared human-pace games reach, and stay below the best an order can score.
int thirdTarget(const std::vector<int>& sortedScores, int bestScore);

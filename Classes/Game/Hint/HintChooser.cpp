/*
 * Prefers the search's proven pick while that gem is uncovered, else asks a mistake-free heuristic
 * player with a freshly seeded generator, so equal inputs give equal hints.
 */
#include "HintChooser.h"

#include "HeuristicPlayer.h"
#include "SplitMix.h"

Hint HintChooser::choose(const DealChecker& checker, const DealPosition& now, uint64_t seed) {
    const int winning = checker.winningPick();
    if (winning >= 0 && now.available().test(winning)) return {winning, true};
    SplitMix rng(seed);
    return {HeuristicPlayer(0.0).choose(now, rng), false};
}

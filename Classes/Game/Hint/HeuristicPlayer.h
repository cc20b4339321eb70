#pragma once
#include "DealBoard.h"
#include "DealPosition.h"
#include "SplitMix.h"

#include <cstdint>
#include <vector>

struct Playthrough {
    bool won = false;
    std::vector<int> picks;  // gem indexes in the order taken
};

// A fast player that sees only the board as it lies: it completes a triple when it can,
// otherwise prefers colours it already holds or can pair from what is uncovered, and
// picks that uncover more gems; it avoids a pick that leaves the tray one gem from full
// without a triple in sight. `mistakes` is the chance, per pick, of taking the second
// or third choice instead (0 for the strong player); ties break by the seed.
class HeuristicPlayer {
public:
    explicit HeuristicPlayer(double mistakes = 0.0) : _mistakes(mistakes) {}
    Playthrough play(const DealBoard& board, const std::vector<int>& colours, uint64_t seed) const;
    // The pick it would make now, or −1 when every uncovered gem fills the tray.
    int choose(const DealPosition& pos, SplitMix& rng) const;

private:
    double _mistakes;
};

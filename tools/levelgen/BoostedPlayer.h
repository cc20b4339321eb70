#pragma once
#include "DealBoard.h"

#include <cstdint>
#include <vector>

// The boosters a player can bring to a level: the cannon from level 4, the laser from
// level 8, the shuffle from level 12, and from level 8 one play-on (the laser fired at a
// full tray).
struct BoosterKit {
    bool cannon = false;
    bool laser = false;
    bool shuffle = false;
    bool playOn = false;
    static BoosterKit forLevel(int level);
};

// The strong heuristic player with one of each booster of the kit. It fires them when
// the tray gets tight with no triple in reach: the laser first, then the shuffle, then the
// cannon; the play-on saves one full tray. The boosters choose their gems at random as
// the game's do (from the seed here).
class BoostedPlayer {
public:
    static bool play(const DealBoard& board, const std::vector<int>& colours, BoosterKit kit,
                     uint64_t seed);
};

/*
 * Plays one deal to its end with the heuristic player's choices, helped by single-use boosters.
 * Each turn asks for a gem; when the tray is tight one booster may change the position, and the
 * turn starts over, otherwise the gem is picked. The kit is the function's own copy, and spent
 * boosters are struck off it. The random draws here share one seeded generator, so adding or
 * dropping a draw shifts those after it.
 */
#include "BoostedPlayer.h"

#include "DealPosition.h"
#include "HeuristicPlayer.h"
#include "SplitMix.h"

#include <array>

BoosterKit BoosterKit::forLevel(int level) {
    BoosterKit kit;
    kit.cannon = level >= 4;
    kit.laser = level >= 8;
    kit.shuffle = level >= 12;
    kit.playOn = level >= 8;
    return kit;
}

namespace {

constexpr int kColours = 12;  // the board's colour buckets

// Includes covered gems, since only removal and colour are checked.
std::vector<int> onBoard(const DealPosition& pos, int colour) {
    std::vector<int> gems;
    for (int g = 0; g < pos.board().size(); ++g)
        if (!pos.removed().test(g) && pos.colour(g) == colour) gems.push_back(g);
    return gems;
}

// The list is a copy that shrinks with each draw, so no gem is taken twice. It stops early when
// the list runs out, and a count of zero or less takes nothing.
void takeRandom(DealPosition& pos, std::vector<int> gems, int count, SplitMix& rng) {
    for (int i = 0; i < count && !gems.empty(); ++i) {
        const size_t k = rng.next() % gems.size();
        pos.takeOff(gems[k]);
        gems.erase(gems.begin() + static_cast<long>(k));
    }
}

// A colour of the tray, weighted by its gems as a random place would be; then as many
// of its gems from the board as make three.
bool fireLaser(DealPosition& pos, SplitMix& rng) {
    const TrayCounts& tray = pos.tray();
    // An empty tray has no colour to choose, and the modulo below would divide by zero.
    if (tray.size == 0) return false;
    int place = static_cast<int>(rng.next() % static_cast<uint64_t>(tray.size));
    int colour = 0;
    for (int c = 1; c <= TrayCounts::kMaxColour; ++c) {
        // With two gems of colour 1 and one of colour 4, places 0 and 1 fall to colour 1; place 2
        // drops to 0 there and to -1 at colour 4, which is chosen.
        place -= tray.count[static_cast<size_t>(c)];
        if (place < 0) {
            colour = c;
            break;
        }
    }
    // Read before the colour is cleared from the tray; two held means one more comes off the
    // board.
    const int held = tray.count[static_cast<size_t>(colour)];
    pos.clearTrayColour(colour);
    takeRandom(pos, onBoard(pos, colour), 3 - held, rng);
    return true;
}

// Three gems of one colour off the board, covered or not, from a random first bucket.
bool fireCannon(DealPosition& pos, SplitMix& rng) {
    const int start = static_cast<int>(rng.next() % kColours);
    for (int k = 0; k < kColours; ++k) {
        // Wraps round the colours 1 to 12: a start of 10 tries 11, 12, then 1.
        const int colour = (start + k) % kColours + 1;
        std::vector<int> gems = onBoard(pos, colour);
        if (gems.size() < 3) continue;
        takeRandom(pos, std::move(gems), 3, rng);
        return true;
    }
    return false;
}

// Colours exchanged in random pairs over the gems left; places stay.
void shuffle(DealPosition& pos, SplitMix& rng) {
    std::vector<int> left;
    for (int g = 0; g < pos.board().size(); ++g)
        if (!pos.removed().test(g)) left.push_back(g);
    // Each gem is drawn at most once, and with an odd number left the last one keeps its colour.
    // Swapping leaves the total of each colour as it was.
    while (left.size() >= 2) {
        size_t k = rng.next() % left.size();
        const int a = left[k];
        left.erase(left.begin() + static_cast<long>(k));
        k = rng.next() % left.size();
        const int b = left[k];
        left.erase(left.begin() + static_cast<long>(k));
        const int ca = pos.colour(a);
        pos.setColour(a, pos.colour(b));
        pos.setColour(b, ca);
    }
}

bool tripleInReach(const DealPosition& pos) {
    bool found = false;
    pos.available().forEach([&](int g) { found |= pos.tray().completesTriple(pos.colour(g)); });
    return found;
}

}  // namespace

bool BoostedPlayer::play(const DealBoard& board, const std::vector<int>& colours, BoosterKit kit,
                         uint64_t seed) {
    DealPosition pos(board, colours);
    SplitMix rng(seed);
    const HeuristicPlayer strong(0.0);
    while (pos.remaining() > 0) {
        int g = strong.choose(pos, rng);
        // Five gems in the tray are not tight while an available gem would complete a triple.
        const bool tight = g < 0 || (pos.tray().size >= 5 && !tripleInReach(pos));
        if (tight) {
            // A booster that could not fire stays in the kit. After one that did, g was chosen for
            // the old position, so the loop asks again.
            if (kit.laser && fireLaser(pos, rng)) {
                kit.laser = false;
                continue;
            }
            if (kit.shuffle) {
                shuffle(pos, rng);
                kit.shuffle = false;
                continue;
            }
            if (kit.cannon && fireCannon(pos, rng)) {
                kit.cannon = false;
                continue;
            }
        }
        // With no choice from the player and no booster fired, the first available gem visited is
        // taken.
        if (g < 0)
            pos.available().forEach([&](int a) {
                if (g < 0) g = a;
            });
        // Nothing can be picked, so the game ends with gems remaining and the result is false.
        if (g < 0) break;
        if (pos.pick(g) == TrayCounts::Pick::Full) {
            if (!kit.playOn) return false;
            kit.playOn = false;
            // The play-on has its own flag, so it works even when the kit's laser is already
            // spent.
            fireLaser(pos, rng);
        }
    }
    // Boosters leave no gem behind that the tray could not clear: counts stay in threes.
    return pos.remaining() == 0 && pos.tray().size == 0;
}

/*
 * Plays a deal greedily, without looking ahead: each uncovered gem that would not fill the tray is
 * rated, a little randomness is added, and the best is taken. A full playthrough repeats this on
 * its own position until the board is empty or the tray fills. All randomness comes from one
 * generator, so the order in which numbers are drawn is part of what a seed reproduces.
 */
#include "HeuristicPlayer.h"

#include "DealPosition.h"
#include "SplitMix.h"

#include <algorithm>
#include <array>

namespace {

struct Choice {
    int gem;
    double score;
};

// Higher is better. Counts of uncovered gems per colour let the player see pairs.
double rate(const DealPosition& pos, int g,
            const std::array<int, TrayCounts::kMaxColour + 1>& free) {
    const TrayCounts& tray = pos.tray();
    const int c = pos.colour(g);
    const int held = tray.count[static_cast<size_t>(c)];
    const int others = free[static_cast<size_t>(c)] - 1;  // uncovered besides g
    // Completing a triple outranks everything else; what it uncovers only decides between triples.
    if (held == 2) return 10000.0 + pos.uncovers(g);
    double score = 40.0 * pos.uncovers(g);
    // Counts the held gems, g itself and the other uncovered ones. With one held, one other
    // uncovered and two gems uncovered by g, the score is 80 + 400 = 480, before any tray penalty.
    if (held + 1 + others >= 3)
        score += 300.0 + 100.0 * held;  // a triple in sight
    else
        score += 60.0 * held;
    const int after = tray.size + 1;
    if (after >= TrayCounts::kCapacity - 1 && held + 1 + others < 3)
        score -= 2000.0;
    else if (after >= 4 && held == 0)
        score -= 150.0 * (after - 3);
    return score;
}

}  // namespace

int HeuristicPlayer::choose(const DealPosition& pos, SplitMix& rng) const {
    std::array<int, TrayCounts::kMaxColour + 1> free{};
    pos.available().forEach([&](int g) { ++free[static_cast<size_t>(pos.colour(g))]; });
    std::vector<Choice> choices;
    pos.available().forEach([&](int g) {
        if (!pos.tray().survives(pos.colour(g))) return;
        // Ratings are whole numbers, so a random part below 1 can reorder equal ratings but not
        // different ones.
        choices.push_back({g, rate(pos, g, free) + rng.uniform()});
    });
    if (choices.empty()) return -1;
    std::sort(choices.begin(), choices.end(),
              [](const Choice& a, const Choice& b) { return a.score > b.score; });
    size_t pick = 0;
    if (_mistakes > 0 && choices.size() > 1 && rng.uniform() < _mistakes)
        pick = 1 + static_cast<size_t>(rng.next() % std::min<size_t>(2, choices.size() - 1));
    return choices[pick].gem;
}

Playthrough HeuristicPlayer::play(const DealBoard& board, const std::vector<int>& colours,
                                  uint64_t seed) const {
    Playthrough out;
    DealPosition pos(board, colours);
    SplitMix rng(seed);
    while (pos.remaining() > 0) {
        int g = choose(pos, rng);
        if (g < 0) {
            // Every pick fills the tray: take one and lose.
            pos.available().forEach([&](int a) {
                if (g < 0) g = a;
            });
            // g is still -1 if nothing is uncovered, and then no pick is recorded.
            if (g >= 0) out.picks.push_back(g);
            return out;
        }
        out.picks.push_back(g);
        if (pos.pick(g) == TrayCounts::Pick::Full) return out;
    }
    // An empty board is not enough: gems left on the tray make it a loss.
    out.won = pos.cleared();
    return out;
}

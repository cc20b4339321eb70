/*
 * Measures one map at one colour count: random deals are drawn in sequence, judged in parallel,
 * then folded into shares, sorted scores and a third target. For each deal, judge plays a strong,
 * a boosted and a human-pace game, and turns to the solver only when no strong or noisier replay
 * clears it. Workers write only to an atomic index and to a result vector where each deal has its
 * own slot, so no lock is needed and the totals wait for the join.
 */
#include "Measure.h"

#include "BoostedPlayer.h"
#include "HeuristicPlayer.h"
#include "PaceModel.h"
#include "Random.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct Judged {
    Verdict verdict = Verdict::Unknown;
    bool heuristicWon = false;
    bool humanWon = false;
    bool boostedWon = false;
    int score = -1;  // human-pace score of a cleared deal, else −1
    uint64_t nodes = 0;
};

Judged judge(const DealBoard& board, const std::vector<int>& colours, uint64_t seed, int level,
             Solver& solver) {
    Judged j;
    const HeuristicPlayer strong(0.0);
    const Playthrough first = strong.play(board, colours, seed);
    j.heuristicWon = first.won;
    j.boostedWon =
        level >= 4 ? BoostedPlayer::play(board, colours, BoosterKit::forLevel(level), seed * 17 + 9)
                   : first.won;

    // Screening: a cleared heuristic game is a proof; only the rest need the search.
    std::vector<int> winning;
    if (first.won) winning = first.picks;
    // Up to twelve noisier replays, six at 0.12 and then six at 0.3, end at the first win; k gives
    // each its own seed.
    for (uint64_t k = 1; k <= 12 && winning.empty(); ++k) {
        const Playthrough again =
            HeuristicPlayer(k <= 6 ? 0.12 : 0.3).play(board, colours, seed * 31 + k);
        if (again.won) winning = again.picks;
    }
    if (!winning.empty()) {
        j.verdict = Verdict::Winnable;
    } else {
        // Deals settled by play keep nodes at 0, and meanNodes averages over them too.
        SolveResult r = solver.solve(board, colours);
        j.verdict = r.verdict;
        j.nodes = r.nodes;
        if (r.verdict == Verdict::Winnable) winning = r.picks;
    }

    // The person at a human pace makes a wrong pick now and then.
    const Playthrough human = HeuristicPlayer(0.15).play(board, colours, seed * 7 + 5);
    j.humanWon = human.won;
    // A lost human game is still scored when a winning order is known, so there can be more scores
    // than human wins.
    if (human.won)
        j.score = PaceModel::score(board, colours, human.picks, seed * 13 + 3);
    else if (!winning.empty())
        j.score = PaceModel::score(board, colours, winning, seed * 13 + 3);
    return j;
}

}  // namespace

int thirdTarget(const std::vector<int>& sortedScores, int bestScore) {
    int t = bestScore * 3 / 5;
    if (!sortedScores.empty()) {
        // Ten sorted scores pick index 8, the second highest; with none, the target starts at
        // three fifths of the best.
        const size_t i = std::min(sortedScores.size() - 1, sortedScores.size() * 4 / 5);
        t = sortedScores[i];
    }
    // Stars light on a score above the target: the best order must still beat it, and
    // the first target (a tenth) must be positive.
    return std::clamp(t, 29, std::max(29, bestScore - 1));
}

LevelStats measureLevel(const Layout& layout, int colourCount, const MeasureOptions& options) {
    const DealBoard board = DealBoard::fromLayout(layout.gems);
    std::vector<std::vector<int>> deals;
    deals.reserve(static_cast<size_t>(options.colourings));
    fe::seedRandom(options.seed);
    for (int i = 0; i < options.colourings; ++i)
        deals.push_back(dealColours(layout.gems, colourCount));

    std::vector<Judged> judged(deals.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        Solver solver(options.budget);
        // fetch_add gives each index to one worker, which reuses its own Solver from deal to deal.
        for (size_t i; (i = next.fetch_add(1)) < deals.size();)
            judged[i] = judge(board, deals[i], options.seed * 1000003 + i, options.level, solver);
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so a count of one or less starts no extra thread.
    for (int t = 1; t < std::max(1, options.threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    LevelStats s;
    s.colourings = static_cast<int>(deals.size());
    double nodes = 0;
    for (const Judged& j : judged) {
        s.winnable += j.verdict == Verdict::Winnable;
        s.unknown += j.verdict == Verdict::Unknown;
        s.heuristicWin += j.heuristicWon;
        s.humanWin += j.humanWon;
        s.boostedWin += j.boostedWon;
        nodes += static_cast<double>(j.nodes);
        if (j.score >= 0) s.scores.push_back(j.score);
    }
    const double n = std::max(1, s.colourings);
    s.winnable /= n;
    s.unknown /= n;
    s.heuristicWin /= n;
    s.humanWin /= n;
    s.boostedWin /= n;
    s.meanNodes = nodes / n;
    std::sort(s.scores.begin(), s.scores.end());
    s.bestScore = PaceModel::bestScore(board.size() / 3);
    s.target3 = thirdTarget(s.scores, s.bestScore);
    return s;
}

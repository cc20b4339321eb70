// How fast the level solver decides the deals of shipped levels: one solve per iteration,
// cycling through a fixed set of seeded deals, from an easy early level to the last.
#include "GameDataHelper.h"
#include "HeuristicPlayer.h"
#include "Random.h"
#include "ShippedLevel.h"
#include "Solver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Dealt {
    DealBoard board;
    std::vector<std::vector<int>> deals;
};

Dealt dealtLevel(int eid, int count, bool onlyHard) {
    const ShippedLevel shipped = shippedLevel(eid);
    Dealt d{shipped.board, {}};
    fe::seedRandom(static_cast<uint64_t>(eid));
    // The hard ones: deals the heuristic player cannot clear, left to the search.
    for (int tries = 0; static_cast<int>(d.deals.size()) < count && tries < count * 50; ++tries) {
        std::vector<int> deal = dealColoursQuickly(d.board, shipped.difficulty);
        if (onlyHard && HeuristicPlayer(0.0).play(d.board, deal, 1).won) continue;
        d.deals.push_back(std::move(deal));
    }
    return d;
}

void solveDeals(benchmark::State& state, bool onlyHard) {
    const Dealt d = dealtLevel(static_cast<int>(state.range(0)), 64, onlyHard);
    if (d.deals.empty()) {
        state.SkipWithError("no deal of that kind");
        return;
    }
    Solver solver;
    size_t i = 0;
    uint64_t nodes = 0;
    for (auto _ : state) {
        const SolveResult r = solver.solve(d.board, d.deals[i++ % d.deals.size()]);
        nodes += r.nodes;
        benchmark::DoNotOptimize(r.verdict);
    }
    state.counters["nodes_per_solve"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}

void SolveShippedLevel(benchmark::State& state) {
    solveDeals(state, false);
}
void SolveDealsTheHeuristicLoses(benchmark::State& state) {
    solveDeals(state, true);
}

}  // namespace

BENCHMARK(SolveShippedLevel)
    ->Arg(12)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SolveDealsTheHeuristicLoses)->Arg(200)->Arg(300)->Arg(400)->Unit(benchmark::kMicrosecond);

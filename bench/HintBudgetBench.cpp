// What the game's deal check costs a frame on the shipped levels. Each iteration plays
// one seeded deal at a human pace; after every pick the checker restarts on the new
// position and runs one slice a frame until it has its answer or its budget is spent.
// Every frame's slice is timed in the thread's processor time (the restart counted into
// the first one): the worst must stay under 2 ms, the time a frame can spare. The second
// argument is the positions searched a frame.
#include "DealChecker.h"
#include "HeuristicPlayer.h"
#include "Log.h"
#include "Random.h"
#include "ShippedLevel.h"
#include "SplitMix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The thread's own processor time: what the check costs the frame, without the moments
// a shared machine gives the processor to someone else.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void CheckEveryPick(benchmark::State& state) {
    const int eid = static_cast<int>(state.range(0));
    fe::setLogToStderr(false);  // every model read logs a line
    const ShippedLevel level = shippedLevel(eid);
    DealChecker::Budget budget;
    budget.perFrame = static_cast<uint64_t>(state.range(1));
    DealChecker checker(budget);
    fe::seedRandom(static_cast<uint64_t>(eid) * 31);
    const HeuristicPlayer human(0.15);

    std::vector<double> frames;
    double proved = 0, positions = 0;
    uint64_t deal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<int> colours = dealColoursQuickly(level.board, level.difficulty);
        state.ResumeTiming();
        DealPosition pos(level.board, colours);
        SplitMix rng(++deal);
        while (pos.remaining() > 0) {
            double start = threadMs();
            checker.restart(pos);
            bool first = true;
            do {
                if (!first) start = threadMs();
                first = false;
                checker.step();
                frames.push_back(threadMs() - start);
            } while (checker.searching());
            positions += 1;
            proved += checker.verdict() != Verdict::Unknown;
            if (checker.verdict() == Verdict::Lost) break;  // the game says so and play goes on
            const int g = human.choose(pos, rng);
            if (g < 0 || pos.pick(g) == TrayCounts::Pick::Full) break;
        }
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double p) {
        return frames.empty()
                   ? 0.0
                   : frames[std::min(frames.size() - 1, static_cast<size_t>(p * frames.size()))];
    };
    state.counters["frame_ms_max"] = frames.empty() ? 0.0 : frames.back();
    state.counters["frame_ms_p99"] = at(0.99);
    state.counters["frame_ms_p50"] = at(0.5);
    state.counters["frames_per_pick"] = positions > 0 ? frames.size() / positions : 0.0;
    state.counters["proved_share"] = positions > 0 ? proved / positions : 0.0;
    if (!frames.empty() && frames.back() > 2.0)
        state.SkipWithError("a frame's check took over 2 ms");
}

}  // namespace

BENCHMARK(CheckEveryPick)
    ->ArgsProduct({{1, 29, 100, 200, 273, 320, 369, 400}, {2000}})
    ->ArgsProduct({{320, 400}, {1000, 4000, 8000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

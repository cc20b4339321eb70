// Building, colouring and emptying a covering tree should cost the same per gem on a
// board of a hundred gems as on one of ten thousand: compare per_gem across the sizes.
#include "AutoreleasePool.h"
#include "FileUtils.h"
#include "Gem.h"
#include "GemNode.h"
#include "GemTree.h"
#include "GemTreeGenerator.h"
#include "Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The gem pictures, as the game finds them; without them every colouring would look for
// the strip again.
void useGamePictures() {
    auto* files = fe::FileUtils::getInstance();
    files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
    files->setSearchPaths({"res/g", "res"});
}

// A square heap: each floor one cell narrower than the one below, about `count` gems.
std::vector<fe::RefPtr<GemNode>> heap(int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(count / 3.0)));
    std::vector<fe::RefPtr<GemNode>> nodes;
    for (int f = 0; f < side && static_cast<int>(nodes.size()) < count; ++f)
        for (int x = 0; x < side - f && static_cast<int>(nodes.size()) < count; ++x)
            for (int y = 0; y < side - f && static_cast<int>(nodes.size()) < count; ++y) {
                auto* gem = new Gem(f, x, y);
                nodes.emplace_back(GemNode::create(gem));
                gem->release();
            }
    fe::AutoreleasePool::current().drain();
    return nodes;
}

fe::RefPtr<GemTree> build(const std::vector<fe::RefPtr<GemNode>>& nodes) {
    fe::RefPtr<GemTree> tree = GemTree::create();
    for (auto& n : nodes) tree->addGemNode(n);
    return tree;
}

// Takes the gems as a player would: uncovered ones, top floor first.
void empty(GemTree* tree) {
    for (int f = tree->getFloorCount() - 1; f >= 0; --f) {
        auto floor = tree->getGemsArray(f).copy();
        for (auto& n : floor) tree->removeGemNode(n);
    }
}

enum class Phase { Build, Colour, Empty, All };

template <Phase phase>
void GemTreePhase(benchmark::State& state) {
    useGamePictures();
    fe::seedRandom(1);
    const int count = static_cast<int>(state.range(0));
    fe::RefPtr<GemTreeGenerator> generator = GemTreeGenerator::create();
    size_t gems = 0;  // the heap may fall a little short of `count`
    for (auto _ : state) {
        state.PauseTiming();
        auto nodes = heap(count);
        gems = nodes.size();
        fe::RefPtr<GemTree> tree;
        if (phase != Phase::Build && phase != Phase::All) tree = build(nodes);
        if (phase == Phase::Empty) generator->randomGenerate(tree, 6);
        state.ResumeTiming();

        if (phase == Phase::Build || phase == Phase::All) tree = build(nodes);
        if (phase == Phase::Colour || phase == Phase::All) generator->randomGenerate(tree, 6);
        if (phase == Phase::Empty || phase == Phase::All) empty(tree);
        benchmark::DoNotOptimize(tree->getGemCount());

        state.PauseTiming();
        tree = nullptr;
        nodes.clear();
        fe::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["per_gem"] = benchmark::Counter(
        static_cast<double>(gems),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(GemTreePhase<Phase::Build>)->Name("Build")->Apply(sizes);
BENCHMARK(GemTreePhase<Phase::Colour>)->Name("Colour")->Apply(sizes);
BENCHMARK(GemTreePhase<Phase::Empty>)->Name("Empty")->Apply(sizes);
BENCHMARK(GemTreePhase<Phase::All>)->Name("BuildColourAndEmpty")->Apply(sizes);

// One frame of the action manager with 10,000 running actions: the board's drop-in,
// the map's decorations and a full scale together stay far below this.
#include "Actions.h"
#include "AutoreleasePool.h"
#include "Node.h"
#include "RefVector.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kActions = 10000;

void addActions(fe::ActionManager& manager, fe::RefVector<fe::Node>& nodes, int perNode) {
    for (int i = 0; i < kActions / perNode; ++i) {
        fe::Node* n = fe::Node::create();
        nodes.pushBack(n);
        for (int k = 0; k < perNode; ++k) {
            auto* go = fe::MoveBy::create(0.5f + 0.01f * static_cast<float>(k), {10, 5});
            auto* round = fe::Sequence::create(fe::EaseOut::create(go, 2), go->reverse(),
                                               fe::RotateBy::create(0.2f, 30));
            manager.addAction(fe::RepeatForever::create(round), n, false);
        }
    }
    fe::AutoreleasePool::current().drain();
}

void BM_StepRunningActions(benchmark::State& state) {
    fe::ActionManager manager;
    fe::RefVector<fe::Node> nodes;
    addActions(manager, nodes, static_cast<int>(state.range(0)));
    for (auto _ : state) manager.update(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * kActions);
    manager.removeAllActions();
}
BENCHMARK(BM_StepRunningActions)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_StopActionsByTarget(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fe::ActionManager manager;
        fe::RefVector<fe::Node> nodes;
        addActions(manager, nodes, 10);
        state.ResumeTiming();
        for (fe::Node* n : nodes) manager.removeAllActionsFromTarget(n);
    }
}
BENCHMARK(BM_StopActionsByTarget)->Unit(benchmark::kMillisecond);

}  // namespace

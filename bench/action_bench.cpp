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

// Stopping every node's actions, one node after another, for more and more nodes of ten
// actions each: each stop costs what its node holds, so the whole grows with the count.
void BM_StopEachNodesActions(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fe::ActionManager manager;
        fe::RefVector<fe::Node> nodes;
        for (int i = 0; i < targets; ++i) {
            fe::Node* n = fe::Node::create();
            nodes.pushBack(n);
            for (int k = 0; k < 10; ++k)
                manager.addAction(fe::RepeatForever::create(fe::RotateBy::create(1, 90)), n, false);
        }
        fe::AutoreleasePool::current().drain();
        state.ResumeTiming();
        for (fe::Node* n : nodes) manager.removeAllActionsFromTarget(n);
    }
    state.SetComplexityN(targets);
}
BENCHMARK(BM_StopEachNodesActions)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The kinds the game's animations are made of, ten to a node: eased scales, fades,
// tints, Bézier flights, delays and call-backs.
fe::FiniteTimeAction* mixedRound(int k) {
    const float d = 0.2f + 0.02f * static_cast<float>(k);
    fe::BezierConfig curve{{120, 40}, {20, 200}, {100, 90}};
    return fe::Sequence::create(
        fe::Spawn::create(fe::EaseSineInOut::create(fe::ScaleTo::create(d, 1.2f, 0.8f)),
                          fe::FadeTo::create(d, 120)),
        fe::TintTo::create(d, 128, 128, 128),
        fe::EaseOut::create(fe::BezierBy::create(d, curve), 2),
        fe::EaseBackOut::create(fe::MoveBy::create(d, {-100, -90})), fe::DelayTime::create(d),
        fe::CallFuncN::create([](fe::Node* n) { benchmark::DoNotOptimize(n); }));
}

void BM_StepMixedActionKinds(benchmark::State& state) {
    fe::ActionManager manager;
    fe::RefVector<fe::Node> nodes;
    for (int i = 0; i < kActions / 10; ++i) {
        fe::Node* n = fe::Node::create();
        nodes.pushBack(n);
        for (int k = 0; k < 10; ++k)
            manager.addAction(fe::RepeatForever::create(mixedRound(k)), n, false);
    }
    fe::AutoreleasePool::current().drain();
    for (auto _ : state) manager.update(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * kActions);
    manager.removeAllActions();
}
BENCHMARK(BM_StepMixedActionKinds)->Unit(benchmark::kMicrosecond);

// 10,000 short actions started, run to their end (six frames and a spare) and released.
void BM_StartRunAndFinishShortActions(benchmark::State& state) {
    fe::ActionManager manager;
    fe::RefVector<fe::Node> nodes;
    for (int i = 0; i < kActions; ++i) nodes.pushBack(fe::Node::create());
    fe::AutoreleasePool::current().drain();
    for (auto _ : state) {
        for (fe::Node* n : nodes)
            manager.addAction(
                fe::Sequence::create(fe::MoveBy::create(0.1f, {3, 4}), fe::CallFunc::create([] {})),
                n, false);
        for (int f = 0; f < 7; ++f) manager.update(1 / 60.f);
        fe::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_StartRunAndFinishShortActions)->Unit(benchmark::kMillisecond);

}  // namespace

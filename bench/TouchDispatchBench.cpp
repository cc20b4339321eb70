// Dispatching touches over 1,000 handlers: a tap (began, two moves, ended) while every
// handler is asked, while the last one asked claims it, and over layers on stage that
// test the touch against their own rectangles as the game's layers do.
#include "AutoreleasePool.h"
#include "Director.h"
#include "Layer.h"
#include "RefPtr.h"
#include "Scene.h"
#include "Touch.h"
#include "TouchDispatcher.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kHandlers = 1000;

class Handler : public fe::TouchDelegate {
public:
    explicit Handler(bool claims) : claims(claims) {}
    bool onTouchBegan(fe::Touch*) override { return claims; }
    void onTouchMoved(fe::Touch* t) override { benchmark::DoNotOptimize(t->getLocation()); }
    bool claims;
};

void tap(fe::TouchDispatcher& d, fe::Point p) {
    d.handleTouchBegan(1, p);
    d.handleTouchMoved(1, p + fe::Point(1, 0));
    d.handleTouchMoved(1, p + fe::Point(2, 0));
    d.handleTouchEnded(1, p + fe::Point(2, 0));
}

// range(0): 0 = nobody claims, 1 = the last handler asked claims.
void BM_TapOverPlainHandlers(benchmark::State& state) {
    fe::TouchDispatcher d;
    std::vector<std::unique_ptr<Handler>> handlers;
    for (int i = 0; i < kHandlers; ++i) {
        // The highest priority number is asked last.
        const bool claims = state.range(0) == 1 && i == kHandlers - 1;
        handlers.push_back(std::make_unique<Handler>(claims));
        d.addTargetedDelegate(handlers.back().get(), i, true);
    }
    for (auto _ : state) {
        tap(d, fe::Point(100, 100));
        fe::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kHandlers);
    d.removeAllDelegates();
}
BENCHMARK(BM_TapOverPlainHandlers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A layer that claims touches inside its 20 × 20 rectangle, in its own space.
class Pad : public fe::Layer {
public:
    static Pad* create() {
        auto* p = new Pad();
        p->init();
        p->setContentSize(fe::Size(20, 20));
        p->setTouchEnabled(true);
        return fe::autoreleased(p);
    }
    bool onTouchBegan(fe::Touch* t) override {
        const fe::Point local = convertTouchToNodeSpace(t);
        return fe::Rect(fe::Point(), getContentSize()).containsPoint(local);
    }
};

void BM_TapOverLayersOnStage(benchmark::State& state) {
    fe::Director& director = fe::Director::getInstance();
    director.reset();
    fe::Scene* scene = fe::Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < kHandlers; ++i) {
        Pad* pad = Pad::create();
        pad->setPosition(static_cast<float>(i % 30) * 21, static_cast<float>(i / 30) * 21);
        scene->addChild(pad);
    }
    fe::AutoreleasePool::current().drain();
    // Every pad but the one under the finger says no; the first registered is asked last.
    for (auto _ : state) {
        tap(*director.getTouchDispatcher(), fe::Point(10, 10));
        fe::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kHandlers);
    director.reset();
}
BENCHMARK(BM_TapOverLayersOnStage)->Unit(benchmark::kMicrosecond);

// Handlers coming and going between taps, as popups open and close over the map.
void BM_RegisterAndRemoveAHandlerAmongMany(benchmark::State& state) {
    fe::TouchDispatcher d;
    std::vector<std::unique_ptr<Handler>> handlers;
    for (int i = 0; i < kHandlers; ++i) {
        handlers.push_back(std::make_unique<Handler>(false));
        d.addTargetedDelegate(handlers.back().get(), i % 10, true);
    }
    Handler popup(true);
    for (auto _ : state) {
        d.addTargetedDelegate(&popup, -1000, true);
        tap(d, fe::Point(100, 100));
        d.removeDelegate(&popup);
        fe::AutoreleasePool::current().drain();
    }
    d.removeAllDelegates();
}
BENCHMARK(BM_RegisterAndRemoveAHandlerAmongMany)->Unit(benchmark::kMicrosecond);

}  // namespace

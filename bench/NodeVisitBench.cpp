// Visiting and transforming a scene of 10,000 drawn nodes, a hundred groups of a hundred:
// far more than the busiest screen (a full board with the map's decorations behind it).
// A visit composes every world transform afresh; a node that moved also rebuilds its own
// local one, so the cases set still, moved-group and moved-leaf frames side by side.
// A few leaves of the turned groups lie off screen and are culled (the quads counter).
#include "AutoreleasePool.h"
#include "Director.h"
#include "LayerColor.h"
#include "Node.h"
#include "RecordingRenderer.h"
#include "RefPtr.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kGroups = 100, kPerGroup = 100;

// Counts the quads so the visit's own cost is measured, not a recording's.
class CountingRenderer : public fe::Renderer {
public:
    void beginFrame() override { quads = 0; }
    void drawQuad(const fe::Texture2D*, const fe::Quad& quad, const fe::BlendFunc&,
                  const fe::DrawSource&) override {
        ++quads;
        benchmark::DoNotOptimize(quad.corners[0]);
    }
    void drawTriangles(const std::vector<fe::Vertex>&, const fe::BlendFunc&,
                       const fe::DrawSource&) override {}
    void pushClip(const fe::ClipInfo&) override {}
    void beginClippedContent() override {}
    void popClip() override {}
    void endFrame() override {}
    int quads = 0;
};

struct Stage {
    Stage() {
        fe::Director::getInstance().setDesignResolutionSize(640, 1136);
        root = fe::Node::create();
        for (int g = 0; g < kGroups; ++g) {
            fe::Node* group = fe::Node::create();
            group->setPosition(static_cast<float>(g % 10) * 60, static_cast<float>(g / 10) * 100);
            group->setRotation(static_cast<float>(g));
            root->addChild(group, g % 3);
            groups.push_back(group);
            for (int i = 0; i < kPerGroup; ++i) {
                auto* leaf = fe::LayerColor::create(fe::Color4B(200, 100, 50, 255), 8, 8);
                leaf->setIgnoreAnchorPointForPosition(false);
                leaf->setPosition(static_cast<float>(i % 10) * 5, static_cast<float>(i / 10) * 9);
                leaf->setScale(0.9f);
                group->addChild(leaf, i % 5);
                leaves.push_back(leaf);
            }
        }
        fe::AutoreleasePool::current().drain();
    }
    void visit(fe::Renderer& r) {
        r.beginFrame();
        root->visit(r, fe::AffineTransform::identity(), false);
        r.endFrame();
    }
    fe::RefPtr<fe::Node> root;
    std::vector<fe::Node*> groups, leaves;  // children of root, kept by it
};

void report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}

// Frames of the scene; before each visit, move(stage, frame) changes what that case moves.
template <typename Move>
void visitFrames(benchmark::State& state, Move move) {
    Stage stage;
    CountingRenderer r;
    int frame = 0;
    for (auto _ : state) {
        move(stage, ++frame);
        stage.visit(r);
    }
    report(state);
    state.counters["quads"] = r.quads;
}

void BM_VisitStillScene(benchmark::State& state) {
    visitFrames(state, [](Stage&, int) {});
}
BENCHMARK(BM_VisitStillScene)->Unit(benchmark::kMicrosecond);

void BM_VisitWithEveryNodeMoved(benchmark::State& state) {
    visitFrames(state, [](Stage& stage, int frame) {
        for (fe::Node* leaf : stage.leaves) leaf->setRotation(static_cast<float>(frame % 360));
    });
}
BENCHMARK(BM_VisitWithEveryNodeMoved)->Unit(benchmark::kMicrosecond);

void BM_VisitWithTheGroupsMoved(benchmark::State& state) {
    visitFrames(state, [](Stage& stage, int frame) {
        // Back and forth by fifty points, so the groups stay on screen.
        const float step = (frame / 50) % 2 == 0 ? 1.f : -1.f;
        for (fe::Node* g : stage.groups) g->setPositionX(g->getPositionX() + step);
    });
}
BENCHMARK(BM_VisitWithTheGroupsMoved)->Unit(benchmark::kMicrosecond);

// What the headless tests pay per frame: every draw recorded with its corners and names.
void BM_VisitIntoTheRecording(benchmark::State& state) {
    Stage stage;
    fe::RecordingRenderer r;
    for (auto _ : state) stage.visit(r);
    report(state);
}
BENCHMARK(BM_VisitIntoTheRecording)->Unit(benchmark::kMicrosecond);

// Touch tests and the board's picking convert points through every ancestor.
void BM_ConvertEveryNodeToWorldSpace(benchmark::State& state) {
    Stage stage;
    for (auto _ : state)
        for (fe::Node* leaf : stage.leaves)
            benchmark::DoNotOptimize(leaf->convertToWorldSpace(fe::Point(4, 4)));
    report(state);
}
BENCHMARK(BM_ConvertEveryNodeToWorldSpace)->Unit(benchmark::kMicrosecond);

}  // namespace

// The level map's frame: the whole map of 400 level buttons against the same map holding
// only its first 40, at the same place, through the recording renderer and through the
// real SDL renderer (headless, on the machine's OpenGL), in turns in one run. Off-screen
// buttons are skipped after one bounds test, so the two should stay within 1.2 times.
// Then the steady state of a drag and of coasting: every heap allocation of the frames is
// counted (none is wanted beyond what the recording renderer keeps of each draw), and the
// pixel test's picture decodes (one a file at most).
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "BenchTiming.h"
#include "DesignViewport.h"
#include "Director.h"
#include "FileUtils.h"
#include "GameScene.h"
#include "LaunchLayer.h"
#include "Log.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "SdlDisplay.h"
#include "SdlRenderer.h"
#include "SilentAudioBackend.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Every allocation of the program goes through here, so frames can be counted.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kRounds = 9;
constexpr int kFrames = 200;

using bench::median;
using bench::seconds;

// A draw-less renderer: what the map's own visit costs and allocates.
class NullRenderer : public fe::Renderer {
public:
    void beginFrame() override { draws = 0; }
    void drawQuad(const fe::Texture2D*, const fe::Quad&, const fe::BlendFunc&,
                  const fe::DrawSource&) override {
        ++draws;
    }
    void drawTriangles(const std::vector<fe::Vertex>&, const fe::BlendFunc&,
                       const fe::DrawSource&) override {
        ++draws;
    }
    void pushClip(const fe::ClipInfo&) override {}
    void beginClippedContent() override {}
    void popClip() override {}
    void endFrame() override {}
    int draws = 0;
};

// One map on stage, the game's way; `levels` buttons stay on the picture.
struct MapScene {
    explicit MapScene(int levels) {
        fe::Director& director = fe::Director::getInstance();
        director.reset();
        GameScene::purgeSingleton();
        scene = fe::Scene::create();
        GameScene* game = GameScene::singletonScene();
        scene->addChild(game);
        director.runWithScene(scene.get());
        game->start();
        map = game->launchLayer();
        for (LevelSprite* button : map->levelSprites())
            if (button->getTag() > levels) button->removeFromParent();
        director.stepFrame(1 / 60.f);
        fe::AutoreleasePool::current().drain();
    }
    ~MapScene() {
        GameScene::purgeSingleton();
        fe::Director::getInstance().reset();
        fe::AutoreleasePool::current().drain();
    }
    // Visit and draw submission only, as the frame loop does it.
    void draw(fe::Renderer& renderer) {
        renderer.beginFrame();
        scene->visit(renderer, fe::AffineTransform::identity(), false);
        renderer.endFrame();
    }
    fe::RefPtr<fe::Scene> scene;
    LaunchLayer* map = nullptr;
};

double drawTime(MapScene& s, fe::Renderer& renderer, int frames) {
    const double start = seconds();
    for (int f = 0; f < frames; ++f) s.draw(renderer);
    return (seconds() - start) / frames;
}

// The median ratio of the 400-level map's frame to the 40-level map's at one offset.
void compare(const char* rendererName, fe::Renderer& renderer, float offset) {
    std::vector<double> full, few, ratios;
    for (int r = 0; r < kRounds; ++r) {
        double a = 0, b = 0;
        {
            MapScene s(400);
            s.map->scrollLayer(fe::Point(0, s.map->scrollOffset().y - offset));
            drawTime(s, renderer, 10);
            a = drawTime(s, renderer, kFrames);
        }
        {
            MapScene s(40);
            s.map->scrollLayer(fe::Point(0, s.map->scrollOffset().y - offset));
            drawTime(s, renderer, 10);
            b = drawTime(s, renderer, kFrames);
        }
        full.push_back(a);
        few.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("%-9s offset %6.0f  400 levels %7.3f ms  40 levels %7.3f ms  ratio %.3f\n",
                rendererName, offset, median(full) * 1e3, median(few) * 1e3, median(ratios));
    std::fflush(stdout);
}

// Allocations over frames of a drag (one scroll step each) and then of coasting.
void countAllocations(const char* rendererName) {
    MapScene s(400);
    fe::Director& director = fe::Director::getInstance();
    fe::TouchDispatcher& touches = *director.getTouchDispatcher();
    const fe::Point from(600, kHeight / 2.f);
    touches.handleTouchBegan(1, from);
    fe::Point at = from;
    for (int f = 0; f < 20; ++f) {  // warm-up: first draws make their pictures
        at.y -= 3;
        touches.handleTouchMoved(1, at);
        director.stepFrame(1 / 60.f);
    }
    long before = g_allocations.load();
    for (int f = 0; f < 120; ++f) {
        at.y -= 3;
        touches.handleTouchMoved(1, at);
        director.stepFrame(1 / 60.f);
    }
    const long dragging = g_allocations.load() - before;
    at.y -= 40;
    touches.handleTouchMoved(1, at);
    touches.handleTouchEnded(1, at);
    director.stepFrame(1 / 60.f);
    before = g_allocations.load();
    for (int f = 0; f < 60; ++f) director.stepFrame(1 / 60.f);
    const long coasting = g_allocations.load() - before;
    director.stepFrame(2);  // coasting and bouncing are over
    before = g_allocations.load();
    for (int f = 0; f < 60; ++f) director.stepFrame(1 / 60.f);
    const long idle = g_allocations.load() - before;
    // The scroll step alone, as a drag or the coasting calls it.
    before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) s.map->scrollLayer(fe::Point(0, i % 2 ? 3.f : -3.f));
    const long steps = g_allocations.load() - before;
    std::printf(
        "%-9s allocations: %ld in 120 drag frames, %ld in 60 coasting frames, %ld in 60 idle "
        "frames, %ld in 1000 scroll steps\n",
        rendererName, dragging, coasting, idle, steps);
    std::fflush(stdout);
}

}  // namespace

int main() {
    fe::setLogToStderr(false);
    fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
    fe::AudioEngine::getInstance().setBackend(std::make_unique<fe::SilentAudioBackend>());
    auto* files = fe::FileUtils::getInstance();
    files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
    files->setSearchPaths({"res/g", "res"});
    fe::Director& director = fe::Director::getInstance();
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(kWidth, kHeight);

    NullRenderer null;
    fe::RecordingRenderer recording;
    for (fe::Renderer* r :
         {static_cast<fe::Renderer*>(&null), static_cast<fe::Renderer*>(&recording)})
        r->setViewRect(fe::Rect(0, 0, kWidth, kHeight));
    for (float offset : {0.f, 600.f}) {
        compare("null", null, offset);
        compare("recording", recording, offset);
    }
    director.setRenderer(std::make_unique<NullRenderer>());
    countAllocations("null");
    director.setRenderer(std::make_unique<fe::RecordingRenderer>());
    countAllocations("recording");

    {
        fe::SdlDisplay display;
        fe::SdlDisplay::Options options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        if (!display.open(options)) {
            std::printf("no OpenGL display: the SDL renderer is not measured\n");
        } else {
            std::printf("SDL back end: %s\n", display.backendName().c_str());
            fe::DesignViewport viewport;
            viewport.setup(kWidth, kHeight);
            auto owned = std::make_unique<fe::SdlRenderer>(display.renderer());
            owned->setDesignToPixels(viewport.designToPixels());
            owned->setViewRect(fe::Rect(0, 0, kWidth, kHeight));
            fe::SdlRenderer* sdl = owned.get();
            for (float offset : {0.f, 600.f}) compare("sdl", *sdl, offset);
            director.setRenderer(std::move(owned));
            countAllocations("sdl");
            director.reset();
            director.setRenderer(std::make_unique<fe::RecordingRenderer>());
        }
    }

    // The pixel test: many presses on the map, one decode a picture file.
    {
        MapScene s(400);
        const size_t before = PixelAlphaDecodeCount();
        fe::TouchDispatcher& touches = *director.getTouchDispatcher();
        for (int i = 0; i < 200; ++i) {
            for (LevelSprite* b : s.map->levelSprites()) {
                if (b->getTag() > 12) continue;
                const fe::Point p = b->convertToWorldSpace(
                    fe::Point(b->getContentSize().width / 2, b->getContentSize().height / 2));
                touches.handleTouchBegan(1, p);
                touches.handleTouchCancelled(1, p);
            }
        }
        std::printf("pixel test: %zu picture decodes for 2400 presses on 12 buttons\n",
                    PixelAlphaDecodeCount() - before);
    }
    fe::AudioEngine::getInstance().setBackend(nullptr);
    return 0;
}

// Sprite storm: N sprites, each with running actions, drawn every frame through the
// engine (actions, visit, culling, batching, the SDL renderer), against the same quads
// sent straight to SDL_RenderGeometry in one batch, in the same run on the same back
// end. Prints the engine's frame time over the raw one for N = 1,000 and 10,000; the
// engine should stay within 1.3 times.
#include "Actions.h"
#include "AutoreleasePool.h"
#include "BenchTiming.h"
#include "DesignViewport.h"
#include "Director.h"
#include "Random.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "SdlDisplay.h"
#include "SdlRenderer.h"
#include "Sprite.h"
#include "Texture2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr float kSize = 24;
constexpr int kRounds = 9;

using bench::median;
using bench::seconds;

// Waits until the GPU has drawn everything so far, so a frame's cost includes its drawing.
void finishDrawing(SDL_Renderer* renderer) {
    SDL_Rect one{0, 0, 1, 1};
    unsigned char pixel[4];
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

fe::Texture2D* gemPicture() {
    std::vector<unsigned char> px;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
            auto a = static_cast<unsigned char>(std::clamp(16 - d, 0.f, 1.f) * 255);
            px.insert(px.end(), {255, static_cast<unsigned char>(8 * x), 96, a});
        }
    }
    return fe::Texture2D::createWithPixels(32, 32, std::move(px), "storm-gem");
}

struct Sprite {
    float x, y, dx, dy, period, spin;
};

std::vector<Sprite> storm(int n) {
    fe::seedRandom(12345);
    std::vector<Sprite> sprites;
    for (int i = 0; i < n; ++i) {
        sprites.push_back({fe::randomFloat() * kWidth, fe::randomFloat() * kHeight,
                           fe::randomMinus1To1() * 60, fe::randomMinus1To1() * 60,
                           0.5f + fe::randomFloat(), fe::randomMinus1To1() * 180});
    }
    return sprites;
}

void buildScene(int n, fe::Texture2D* texture) {
    fe::Director& director = fe::Director::getInstance();
    director.reset();
    fe::Scene* scene = fe::Scene::create();
    for (const Sprite& s : storm(n)) {
        fe::Sprite* sprite = fe::Sprite::createWithTexture(texture);
        sprite->setScale(kSize / 32);
        sprite->setPosition(s.x, s.y);
        auto* go = fe::MoveBy::create(s.period, {s.dx, s.dy});
        sprite->runAction(fe::RepeatForever::create(fe::Sequence::create(go, go->reverse())));
        sprite->runAction(fe::RepeatForever::create(fe::RotateBy::create(1, s.spin)));
        scene->addChild(sprite);
    }
    director.runWithScene(scene);
    fe::AutoreleasePool::current().drain();
}

// Frames of the scene above (actions, visit, culling, batching, drawing) back to back
// until their pixels are done; the time of one.
double engineFrames(SDL_Renderer* renderer, int frames) {
    double start = seconds();
    for (int f = 0; f < frames; ++f) fe::Director::getInstance().stepFrame(1 / 60.f);
    finishDrawing(renderer);
    return (seconds() - start) / frames;
}

// The floor: the same sprites gliding and turning, their quads computed in place and
// sent as one batch.
class RawStorm {
public:
    RawStorm(SDL_Renderer* renderer, SDL_Texture* texture, std::vector<Sprite> sprites)
        : _renderer(renderer),
          _texture(texture),
          _sprites(std::move(sprites)),
          _vertices(_sprites.size() * 4) {
        for (size_t i = 0; i < _sprites.size(); ++i) {
            int b = static_cast<int>(i * 4);
            _indices.insert(_indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
    }

    double frames(int count) {
        double start = seconds();
        for (int f = 0; f < count; ++f) frame();
        finishDrawing(_renderer);
        return (seconds() - start) / count;
    }

private:
    void frame() {
        static constexpr float kHalf = kSize / 2;
        static constexpr float kCorners[4][2] = {
            {-kHalf, -kHalf}, {kHalf, -kHalf}, {-kHalf, kHalf}, {kHalf, kHalf}};
        static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        _clock += 1 / 60.0;
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        for (size_t i = 0; i < _sprites.size(); ++i) {
            const Sprite& s = _sprites[i];
            // A triangle wave to and fro over one period each way.
            double phase = std::fmod(_clock, 2.0 * s.period) / s.period;
            float along = static_cast<float>(phase < 1 ? phase : 2 - phase);
            float x = s.x + s.dx * along, y = s.y + s.dy * along;
            float turn = -fe::degreesToRadians(static_cast<float>(std::fmod(_clock * s.spin, 360)));
            float c = std::cos(turn), sn = std::sin(turn);
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex& v = _vertices[i * 4 + k];
                float px = x + kCorners[k][0] * c - kCorners[k][1] * sn;
                float py = y + kCorners[k][0] * sn + kCorners[k][1] * c;
                v.position = {px, float(kHeight) - py};
                v.color = {255, 255, 255, 255};
                v.tex_coord = {kUv[k][0], kUv[k][1]};
            }
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, _texture, _vertices.data(),
                           static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
        SDL_RenderFlush(_renderer);
    }

    SDL_Renderer* _renderer;
    SDL_Texture* _texture;
    std::vector<Sprite> _sprites;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    double _clock = 0;
};

}  // namespace

int main() {
    fe::SdlDisplay display;
    fe::SdlDisplay::Options options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    if (!display.open(options)) return 1;
    std::printf("back end: %s\n", display.backendName().c_str());
    if (display.backendName() != fe::SdlDisplay::expectedBackend())
        std::printf("warning: not the expected %s back end\n", fe::SdlDisplay::expectedBackend());
    fe::DesignViewport viewport;
    viewport.setup(kWidth, kHeight);
    auto owned = std::make_unique<fe::SdlRenderer>(display.renderer());
    fe::SdlRenderer* renderer = owned.get();
    renderer->setDesignToPixels(viewport.designToPixels());
    fe::Director& director = fe::Director::getInstance();
    director.setRenderer(std::move(owned));
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(kWidth, kHeight);

    fe::RefPtr<fe::Texture2D> texture = gemPicture();
    SDL_Texture* uploaded = renderer->textureFor(texture.get());
    for (int n : {1000, 10000}) {
        const int frames = n >= 10000 ? 30 : 120;
        buildScene(n, texture.get());
        RawStorm raw(display.renderer(), uploaded, storm(n));
        engineFrames(display.renderer(), 10);  // warm up both
        raw.frames(10);
        // Runs of frames in turns (each run ends when its pixels are done) and the
        // medians, so a busy machine slows both sides alike.
        std::vector<double> engineTimes, rawTimes, ratios;
        for (int r = 0; r < kRounds; ++r) {
            double e = 0, w = 0;
            if (r % 2 == 0) {
                e = engineFrames(display.renderer(), frames);
                w = raw.frames(frames);
            } else {
                w = raw.frames(frames);
                e = engineFrames(display.renderer(), frames);
            }
            engineTimes.push_back(e);
            rawTimes.push_back(w);
            ratios.push_back(e / w);
        }
        std::printf(
            "N = %5d  engine %7.3f ms  raw %7.3f ms  ratio %.2f  (%zu quads drawn, %zu geometry "
            "calls a frame)\n",
            n, median(engineTimes) * 1e3, median(rawTimes) * 1e3, median(ratios),
            renderer->stats().quads, renderer->stats().drawCalls);
        std::fflush(stdout);
    }
    director.reset();
    director.setRenderer(std::make_unique<fe::RecordingRenderer>());
    return 0;
}

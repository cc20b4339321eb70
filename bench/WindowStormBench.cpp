// Window storm: N alpha-blended 32 × 32 sprites at new random places every frame, in
// three 640 × 1136 windows side by side on one X server: the engine drawing through the
// GlRenderer, the engine drawing through the SdlRenderer, and the same quads through
// SFML's sf::VertexArray in one draw, all with smooth filtering. Each side runs its
// frames (presented, and finished at the end) in turns with the others; prints each
// side's median frame time and the ratios to SFML for N = 1,000 and 10,000.
//
//     xvfb-run -s "-screen 0 1920x1200x24" build/default/bench/WindowStormBench
#include "AutoreleasePool.h"
#include "BenchTiming.h"
#include "DesignViewport.h"
#include "GlRenderer.h"
#include "Node.h"
#include "SdlDisplay.h"
#include "SdlRenderer.h"
#include "Sprite.h"
#include "Texture2D.h"

#include <epoxy/gl.h>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 1136;
constexpr int kRounds = 9;

using bench::median;
using bench::seconds;

// A soft-edged disc: every sprite blends with what lies beneath it.
std::vector<unsigned char> discPixels() {
    std::vector<unsigned char> px;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
            auto a = static_cast<unsigned char>(std::clamp(16 - d, 0.f, 1.f) * 230);
            px.insert(px.end(), {255, static_cast<unsigned char>(8 * x), 96, a});
        }
    }
    return px;
}

// The sprites' centres for every frame of a run, in design points (y up), the same for
// every side.
class Places {
public:
    Places(int sprites, int frames) : _sprites(sprites), _points(size_t(sprites) * frames) {
        uint32_t s = 2463534242u;
        for (auto& p : _points) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            p.x = float(s % 6400) / 10;
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            p.y = float(s % 11360) / 10;
        }
    }
    const fe::Point* frame(int f) const { return _points.data() + size_t(f) * size_t(_sprites); }

private:
    int _sprites;
    std::vector<fe::Point> _points;
};

// One of the engine's windows: a tree of sprites drawn by one renderer.
struct EngineSide {
    fe::SdlDisplay display;
    std::unique_ptr<fe::ScreenRenderer> renderer;
    fe::RefPtr<fe::Texture2D> texture;
    fe::RefPtr<fe::Node> root;
    std::vector<fe::Sprite*> sprites;

    bool open(fe::SdlDisplay::RendererChoice choice, int x) {
        fe::SdlDisplay::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.renderer = choice;
        options.title = choice == fe::SdlDisplay::RendererChoice::Gl ? "GlRenderer" : "SdlRenderer";
        if (!display.open(options)) return false;
        SDL_SetWindowPosition(display.window(), x, 0);
        renderer = display.createScreenRenderer();
        fe::DesignViewport viewport;
        int pw = 0, ph = 0;
        display.pixelSize(pw, ph);
        viewport.setup(pw, ph);
        renderer->setDesignToPixels(viewport.designToPixels());
        texture = fe::Texture2D::createWithPixels(32, 32, discPixels(), renderer->name());
        return true;
    }

    void build(int n) {
        root = fe::Node::create();
        sprites.clear();
        for (int i = 0; i < n; ++i) {
            fe::Sprite* s = fe::Sprite::createWithTexture(texture.get());
            root->addChild(s);
            sprites.push_back(s);
        }
        fe::AutoreleasePool::current().drain();
    }

    void frame(const fe::Point* places) {
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition(places[i]);
        renderer->beginFrame();
        root->visit(*renderer, fe::AffineTransform::identity(), true);
        renderer->endFrame();
        renderer->present();
    }
};

struct SfmlSide {
    sf::RenderWindow window;
    sf::Texture texture;
    sf::VertexArray quads{sf::Quads};

    bool open(int x) {
        window.create(sf::VideoMode(kWidth, kHeight), "SFML vertex array", sf::Style::Titlebar);
        if (!window.isOpen()) return false;
        window.setPosition({x, 0});
        window.setVerticalSyncEnabled(false);
        if (!texture.create(32, 32)) return false;
        texture.update(discPixels().data());
        texture.setSmooth(true);
        return true;
    }

    void build(int n) { quads.resize(size_t(n) * 4); }

    void frame(const fe::Point* places) {
        const size_t n = quads.getVertexCount() / 4;
        for (size_t i = 0; i < n; ++i) {
            // SFML's y runs down from the top.
            float x = places[i].x - 16, y = float(kHeight) - places[i].y - 16;
            sf::Vertex* q = &quads[i * 4];
            q[0] = sf::Vertex({x, y}, {0, 0});
            q[1] = sf::Vertex({x + 32, y}, {32, 0});
            q[2] = sf::Vertex({x + 32, y + 32}, {32, 32});
            q[3] = sf::Vertex({x, y + 32}, {0, 32});
        }
        window.clear(sf::Color::Black);
        window.draw(quads, sf::RenderStates(&texture));
        window.display();
    }
};

// Each side's OpenGL context is made current by that side; SDL and SFML each remember
// which one they made current last, so between sides nothing stays current.
void letGoOfContexts(SDL_Window* anySdlWindow, sf::RenderWindow& sfml) {
    (void)sfml.setActive(false);
    SDL_GL_MakeCurrent(anySdlWindow, nullptr);
}

}  // namespace

int main() {
    // Mesa's software rasteriser runs a thread a core; on a shared machine a few give
    // steadier ratios. Every side runs on the same number.
    setenv("LP_NUM_THREADS", "4", 0);
    if (!std::getenv("DISPLAY")) {
        std::printf(
            "The window storm needs an X server: xvfb-run -s \"-screen 0 1920x1200x24\" %s\n",
            "build/default/bench/WindowStormBench");
        return 0;
    }
    EngineSide gl, sdl;
    SfmlSide sfml;
    if (!gl.open(fe::SdlDisplay::RendererChoice::Gl, 0) ||
        !sdl.open(fe::SdlDisplay::RendererChoice::Sdl, kWidth) || !sfml.open(2 * kWidth)) {
        std::printf("cannot open the three windows\n");
        return 1;
    }
    std::printf("engine on %s (%s) and on %s (%s); SFML %d.%d\n", gl.renderer->name(),
                gl.display.backendName().c_str(), sdl.renderer->name(),
                sdl.display.backendName().c_str(), SFML_VERSION_MAJOR, SFML_VERSION_MINOR);
    for (int n : {1000, 10000}) {
        const int frames = n >= 10000 ? 40 : 120;
        Places places(n, frames);
        gl.build(n);
        sdl.build(n);
        sfml.build(n);
        struct Side {
            const char* name;
            std::function<void(int)> frame;
            std::function<void()> finish;
            std::vector<double> times;
        };
        Side sides[3] = {
            {"GlRenderer", [&](int f) { gl.frame(places.frame(f)); }, [] { glFinish(); }, {}},
            {"SdlRenderer",
             [&](int f) { sdl.frame(places.frame(f)); },
             [&] {
                 SDL_Rect one{0, 0, 1, 1};
                 unsigned char pixel[4];
                 SDL_RenderReadPixels(sdl.display.renderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel,
                                      4);
             },
             {}},
            {"SFML",
             [&](int f) { sfml.frame(places.frame(f)); },
             [&] {
                 (void)sfml.window.setActive(true);
                 glFinish();
             },
             {}},
        };
        // A warm-up run each, then rounds in turns, each round in another order, so a busy
        // machine slows every side alike.
        for (int r = -1; r < kRounds; ++r) {
            for (int k = 0; k < 3; ++k) {
                Side& side = sides[(k + std::max(r, 0)) % 3];
                letGoOfContexts(gl.display.window(), sfml.window);
                if (&side == &sides[2]) (void)sfml.window.setActive(true);
                double start = seconds();
                for (int f = 0; f < frames; ++f) side.frame(f);
                side.finish();
                double t = (seconds() - start) / frames;
                if (r >= 0) side.times.push_back(t);
            }
            SDL_PumpEvents();
        }
        double t[3];
        for (int k = 0; k < 3; ++k) t[k] = median(sides[k].times);
        std::printf(
            "N = %5d  GlRenderer %7.3f ms  SdlRenderer %7.3f ms  SFML vertex array %7.3f ms  "
            "GlRenderer/SFML %.2f  SdlRenderer/SFML %.2f  GlRenderer/SdlRenderer %.2f  "
            "(GlRenderer: %zu draw calls a frame)\n",
            n, t[0] * 1e3, t[1] * 1e3, t[2] * 1e3, t[0] / t[2], t[1] / t[2], t[0] / t[1],
            gl.renderer->stats().drawCalls);
        std::fflush(stdout);
    }
    letGoOfContexts(gl.display.window(), sfml.window);
    return 0;
}

#pragma once
// A headless window with a renderer on it, design points mapped 1:1 onto pixels, for
// tests that look at what a frame shows.
#include "../engine/PictureBytes.h"
#include "DesignViewport.h"
#include "FileUtils.h"
#include "GlRenderer.h"
#include "Image.h"
#include "SdlDisplay.h"
#include "SdlRenderer.h"
#include "Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fe::test {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 255;
};

// Which renderer a pixel test draws with; every pixel test runs on both.
enum class Drawer { Gl, Sdl };

inline std::string drawerName(const ::testing::TestParamInfo<Drawer>& info) {
    return info.param == Drawer::Gl ? "GlRenderer" : "SdlRenderer";
}

class HeadlessFrame {
public:
    static constexpr int kWidth = 640, kHeight = 960;

    // A driver name asks SDL's renderer for that driver (such as "software"); empty runs
    // the usual choice (OpenGL, which the test then insists on).
    explicit HeadlessFrame(Drawer drawer = Drawer::Gl, const std::string& driver = "")
        : drawer(drawer) {
        SdlDisplay::Options options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.renderer =
            drawer == Drawer::Gl ? SdlDisplay::RendererChoice::Gl : SdlDisplay::RendererChoice::Sdl;
        options.renderDriver = driver;
        opened = display.open(options);
        if (!opened) return;
        renderer = display.createScreenRenderer();
        viewport.setup(kWidth, kHeight);
        renderer->setDesignToPixels(viewport.designToPixels());
    }

    bool runsExpectedBackend() const {
        return opened && display.backendName() == SdlDisplay::expectedBackend() &&
               display.usesGl() == (drawer == Drawer::Gl);
    }
    SdlRenderer* sdl() const { return dynamic_cast<SdlRenderer*>(renderer.get()); }
    GlRenderer* gl() const { return dynamic_cast<GlRenderer*>(renderer.get()); }
    size_t textureSlots() const {
        return gl() ? gl()->textureSlots() : sdl() ? sdl()->textureSlots() : 0;
    }

    // Ends the frame and keeps its pixels.
    void finish() {
        renderer->endFrame();
        int w = 0, h = 0;
        renderer->readPixels(pixels, w, h);
    }

    // A pixel at design point (x, y), y up.
    Pixel at(float x, float y) const {
        int px = static_cast<int>(x), py = kHeight - 1 - static_cast<int>(y);
        size_t i = (size_t(py) * kWidth + size_t(px)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    Drawer drawer;
    SdlDisplay display;
    std::unique_ptr<ScreenRenderer> renderer;
    DesignViewport viewport;
    std::vector<unsigned char> pixels;
    bool opened = false;
};

// Two frames of the same size agree: no channel of any pixel further apart than
// `tolerance`, except at most `strays` pixels (edges the two rasterise a pixel apart).
inline ::testing::AssertionResult framesAgree(const std::vector<unsigned char>& a,
                                              const std::vector<unsigned char>& b, int tolerance,
                                              size_t strays) {
    if (a.size() != b.size() || a.empty())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    size_t off = 0, first = a.size();
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) {
            if (std::abs(int(a[i + k]) - int(b[i + k])) > tolerance) {
                if (first == a.size()) first = i;
                ++off;
                break;
            }
        }
    }
    if (off <= strays) return ::testing::AssertionSuccess();
    size_t px = first / 4;
    return ::testing::AssertionFailure()
           << off << " pixels differ by more than " << tolerance << "; the first at x "
           << px % HeadlessFrame::kWidth << ", row " << px / HeadlessFrame::kWidth << ": "
           << int(a[first]) << "," << int(a[first + 1]) << "," << int(a[first + 2]) << " against "
           << int(b[first]) << "," << int(b[first + 1]) << "," << int(b[first + 2]);
}

// For the length of a test, names resolve under the shipped Resources as in the game, so
// labels use the shipped fonts and need none from the system.
struct ShippedResources {
    ShippedResources() {
        FileUtils::getInstance()->setResourceRoot(FE_SOURCE_DIR "/Resources");
        FileUtils::getInstance()->setSearchPaths({"res/g", "res"});
    }
    ~ShippedResources() {
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setResourceRoot("");
    }
};

inline Texture2D* textureFromPixels(int w, int h, const std::vector<unsigned char>& rgba,
                                    const std::string& name) {
    auto bytes = pngBytes(w, h, rgba);
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size(), name)) return nullptr;
    return Texture2D::createWithImage(image, name);
}

inline Texture2D* solidTexture(int w, int h, Color4B c, const std::string& name) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return textureFromPixels(w, h, px, name);
}

// The quad of a w × h rectangle at the origin, placed by a transform.
inline Quad quadFor(float w, float h, const AffineTransform& t, Color4B color = {}) {
    Quad q;
    q.corners[0] = t.apply(Point{0, 0});
    q.corners[1] = t.apply(Point{w, 0});
    q.corners[2] = t.apply(Point{0, h});
    q.corners[3] = t.apply(Point{w, h});
    q.color = color;
    return q;
}

inline bool near(Pixel p, Pixel want, int tolerance = 3) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// The pixel's colour is within tolerance of (r, g, b).
inline ::testing::AssertionResult isColor(Pixel got, int r, int g, int b, int tolerance = 3) {
    if (near(got, {r, g, b, 255}, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                         << " want " << r << "," << g << "," << b;
}

}  // namespace fe::test

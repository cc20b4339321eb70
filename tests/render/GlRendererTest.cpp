// What the OpenGL renderer does beyond drawing the same pixels as the SDL one: one draw
// call for a frame of one atlas, no clear under an opaque background, clips that nest
// and follow each other in the stencil buffer.
#include "AutoreleasePool.h"
#include "HeadlessFrame.h"
#include "RefPtr.h"

#include <algorithm>
#include <cmath>

namespace {

using fe::AffineTransform;
using fe::BlendFunc;
using fe::ClipInfo;
using fe::Color4B;
using fe::test::Drawer;
using fe::test::HeadlessFrame;
using fe::test::quadFor;

fe::Texture2D* white() {
    return fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "white");
}

TEST(GlRenderer, SpritesOfOneAtlasWithTheirOwnTintsAndOpacitiesAreOneDrawCall) {
    HeadlessFrame f(Drawer::Gl);
    ASSERT_TRUE(f.runsExpectedBackend());
    fe::Texture2D* atlas = white();
    f.renderer->beginFrame();
    for (int i = 0; i < 1000; ++i) {
        auto c = static_cast<unsigned char>(i % 256);
        f.renderer->drawQuad(
            atlas,
            quadFor(8, 8, AffineTransform::translation(float(i % 80) * 8, float(i / 80) * 8),
                    {c, 255, 0, static_cast<unsigned char>(i % 2 ? 255 : 128)}),
            BlendFunc{}, {});
    }
    f.finish();
    EXPECT_EQ(f.renderer->stats().quads, 1000u);
    EXPECT_EQ(f.renderer->stats().drawCalls, 1u);
    EXPECT_TRUE(fe::test::isColor(f.at(8 + 4, 4), 1, 255, 0));  // quad 1: opaque
    EXPECT_TRUE(fe::test::isColor(f.at(4, 4), 0, 128, 0));      // quad 0: half over black
    fe::AutoreleasePool::current().drain();
}

struct CoverCase {
    const char* name;
    bool textured, holeInPicture;
    Color4B color;
    BlendFunc blend;
    float width;
    int clears;
};

TEST(GlRenderer, AFrameUnderAnOpaqueFullScreenBackgroundIsNotCleared) {
    HeadlessFrame f(Drawer::Gl);
    ASSERT_TRUE(f.runsExpectedBackend());
    std::vector<unsigned char> holed(16 * 4, 255);
    holed[3] = 0;
    auto* opaque = white();
    auto* withHole = fe::test::textureFromPixels(4, 4, holed, "holed");
    const BlendFunc add{BlendFunc::Mode::Additive, false};
    const CoverCase cases[] = {
        {"flat opaque", false, false, {0, 0, 255, 255}, {}, 640, 0},
        {"opaque picture", true, false, {0, 0, 255, 255}, {}, 640, 0},
        {"picture with a clear pixel", true, true, {0, 0, 255, 255}, {}, 640, 1},
        {"translucent", false, false, {0, 0, 255, 128}, {}, 640, 1},
        {"additive", false, false, {0, 0, 255, 255}, add, 640, 1},
        {"short of the edge", false, false, {0, 0, 255, 255}, {}, 639, 1},
    };
    for (const CoverCase& c : cases) {
        // The frame before leaves red everywhere.
        f.renderer->beginFrame();
        f.renderer->drawQuad(nullptr, quadFor(640, 960, {}, {255, 0, 0, 255}), {}, {});
        f.finish();
        f.renderer->beginFrame();
        f.renderer->drawQuad(c.textured ? (c.holeInPicture ? withHole : opaque) : nullptr,
                             quadFor(c.width, 960, {}, c.color), c.blend, {});
        f.finish();
        EXPECT_EQ(f.renderer->stats().clears, size_t(c.clears)) << c.name;
        // Nothing of the frame before shows through, cleared or not.
        EXPECT_EQ(f.at(320, 480).r, 0) << c.name;
        EXPECT_EQ(f.at(639.5f, 10).r, 0) << c.name;
    }
    fe::AutoreleasePool::current().drain();
}

// Opaque strips across the whole width drawn first need no clear beneath them: only the
// rows they leave are cleared, so the frame before never shows through.
TEST(GlRenderer, OnlyTheRowsOpaqueStripsLeaveAreCleared) {
    HeadlessFrame f(Drawer::Gl);
    ASSERT_TRUE(f.runsExpectedBackend());
    auto* opaque = white();
    struct Strip {
        float y, h;
    };
    struct Case {
        const char* name;
        std::vector<Strip> strips;
        int clears;
    };
    const Case cases[] = {
        {"gap between", {{0, 300}, {500, 460}}, 1},
        {"meeting strips", {{0, 300.25f}, {300.25f, 659.75f}}, 0},
        // A row whose centre an edge runs through is cleared first, then drawn over.
        {"meeting on a pixel centre", {{0, 300.5f}, {300.5f, 659.5f}}, 1},
        {"overlapping past the edges", {{-20, 600}, {400, 600}}, 0},
    };
    for (const Case& c : cases) {
        f.renderer->beginFrame();
        f.renderer->drawQuad(nullptr, quadFor(640, 960, {}, {255, 0, 0, 255}), {}, {});
        f.finish();
        f.renderer->beginFrame();
        for (Strip s : c.strips) {
            f.renderer->drawQuad(
                opaque, quadFor(640, s.h, AffineTransform::translation(0, s.y), {0, 0, 255, 255}),
                {}, {});
        }
        // A translucent draw after them settles the clear.
        f.renderer->drawQuad(nullptr, quadFor(10, 10, {}, {0, 255, 0, 128}), {}, {});
        f.finish();
        EXPECT_EQ(f.renderer->stats().clears, size_t(c.clears)) << c.name;
        for (int y = 0; y < HeadlessFrame::kHeight; ++y) {
            bool covered = false;
            for (Strip s : c.strips)
                covered |= float(y) + 0.5f >= s.y && float(y) + 0.5f < s.y + s.h;
            fe::test::Pixel p = f.at(320, float(y));
            ASSERT_EQ(p.r, 0) << c.name << " row " << y;
            ASSERT_EQ(p.b, covered ? 255 : 0) << c.name << " row " << y;
        }
    }
    fe::AutoreleasePool::current().drain();
}

// The window draws every frame inside a scissor of the design area: one as large as the
// window still lets an opaque background save the clear; one with letterbox bars does
// not, and the bars are cleared.
TEST(GlRenderer, AScissorOverTheWholeWindowKeepsTheClearSavedAndBarsAreCleared) {
    HeadlessFrame f(Drawer::Gl);
    ASSERT_TRUE(f.runsExpectedBackend());
    struct Case {
        const char* name;
        float barHeight;
        int clears;
    };
    for (Case c : {Case{"no bars", 0, 0}, Case{"bars", 100, 1}}) {
        f.renderer->beginFrame();
        f.renderer->drawQuad(nullptr, quadFor(640, 960, {}, {255, 0, 0, 255}), {}, {});
        f.finish();
        f.renderer->beginFrame();
        ClipInfo design;
        fe::Quad area =
            quadFor(640, 960 - 2 * c.barHeight, AffineTransform::translation(0, c.barHeight));
        std::copy(std::begin(area.corners), std::end(area.corners), design.corners);
        f.renderer->pushClip(design);
        f.renderer->drawQuad(
            nullptr, quadFor(640, 1200, AffineTransform::translation(0, -120), {0, 0, 255, 255}),
            {}, {});
        f.renderer->drawQuad(nullptr, quadFor(10, 10, {}, {0, 255, 0, 128}), {}, {});
        f.renderer->popClip();
        f.finish();
        EXPECT_EQ(f.renderer->stats().clears, size_t(c.clears)) << c.name;
        EXPECT_TRUE(fe::test::isColor(f.at(320, 480), 0, 0, 255)) << c.name;
        EXPECT_TRUE(fe::test::isColor(f.at(320, 955), 0, 0, c.barHeight > 0 ? 0 : 255)) << c.name;
        EXPECT_TRUE(fe::test::isColor(f.at(320, 5), 0, 0, c.barHeight > 0 ? 0 : 255)) << c.name;
    }
    fe::AutoreleasePool::current().drain();
}

// Stencil clips one after another at the same depth, a clip inside an inverted one and
// an inverted one inside a plain one; the whole frame is compared with the SDL
// renderer's, which draws each clip into targets of its own.
void drawClipsInTurn(fe::ScreenRenderer& r) {
    auto* w = white();
    auto stencil = [&](float x, float y, float size, bool inverted) {
        ClipInfo clip;
        clip.kind = ClipInfo::Kind::Stencil;
        clip.inverted = inverted;
        r.pushClip(clip);
        r.drawQuad(w, quadFor(size, size, AffineTransform::translation(x, y)), {}, {});
        r.beginClippedContent();
    };
    auto fill = [&](Color4B c) { r.drawQuad(nullptr, quadFor(640, 960, {}, c), {}, {}); };
    r.beginFrame();
    fill({40, 40, 40, 255});
    stencil(50, 50, 100, false);
    fill({0, 255, 0, 255});
    r.popClip();
    stencil(100, 100, 100, false);  // overlaps the first: only its own square shows blue
    fill({0, 0, 255, 255});
    r.popClip();
    stencil(300, 300, 200, true);   // everywhere but (300..500)
    stencil(250, 250, 100, false);  // inside: only (250..350) outside the hole
    fill({255, 0, 0, 255});
    r.popClip();
    r.popClip();
    stencil(300, 600, 200, false);
    stencil(350, 650, 50, true);  // the square with a hole
    fill({255, 255, 0, 255});
    r.popClip();
    r.popClip();
    r.endFrame();
}

TEST(GlRenderer, StencilClipsNestAndFollowEachOtherAsTheSdlRenderersDo) {
    std::vector<unsigned char> frames[2];
    for (Drawer d : {Drawer::Gl, Drawer::Sdl}) {
        HeadlessFrame f(d);
        ASSERT_TRUE(f.runsExpectedBackend());
        drawClipsInTurn(*f.renderer);
        int w = 0, h = 0;
        ASSERT_TRUE(f.renderer->readPixels(f.pixels, w, h));
        frames[int(d)] = f.pixels;
        struct Spot {
            float x, y;
            int r, g, b;
        };
        for (Spot s :
             {Spot{75, 75, 0, 255, 0}, Spot{175, 175, 0, 0, 255}, Spot{125, 125, 0, 0, 255},
              Spot{75, 125, 0, 255, 0}, Spot{275, 275, 255, 0, 0}, Spot{325, 325, 40, 40, 40},
              Spot{375, 375, 40, 40, 40}, Spot{320, 620, 255, 255, 0}, Spot{370, 670, 40, 40, 40},
              Spot{600, 900, 40, 40, 40}}) {
            EXPECT_TRUE(fe::test::isColor(f.at(s.x, s.y), s.r, s.g, s.b))
                << fe::test::drawerName({d, 0}) << " at " << s.x << "," << s.y;
        }
        fe::AutoreleasePool::current().drain();
    }
    EXPECT_TRUE(fe::test::framesAgree(frames[0], frames[1], 2, 0));
}

// The pictures of a busy screen as the level map is: opaque strips of background, a tall
// picture that is mostly clear, and pictures with opaque middles.
struct BusyPictures {
    fe::RefPtr<fe::Texture2D> strip, path, box;

    BusyPictures() {
        auto picture = [](int w, int h, auto texel) {
            std::vector<unsigned char> px;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    Color4B c = texel(x, y);
                    px.insert(px.end(), {c.r, c.g, c.b, c.a});
                }
            }
            return fe::test::textureFromPixels(w, h, px, "busy");
        };
        strip = picture(900, 340, [](int x, int y) {
            return Color4B{uint8_t(x / 4), uint8_t(y / 2), uint8_t(x * y % 251), 255};
        });
        // A winding band with soft edges, clear elsewhere.
        path = picture(400, 600, [](int x, int y) {
            float centre = 200 + 120 * std::sin(float(y) / 60);
            float d = std::abs(float(x) - centre);
            auto a = static_cast<uint8_t>(std::clamp((50 - d) * 16, 0.f, 255.f));
            return Color4B{uint8_t(a * 3 / 4), uint8_t(a / 2), a, a};
        });
        box = picture(120, 100, [](int x, int y) {
            bool inside = x > 10 && x < 110 && y > 10 && y < 90;
            return inside ? Color4B{200, uint8_t(x * 2), 60, 255} : Color4B{0, 0, 0, 0};
        });
    }
};

// The busy screen: the strips, the tall picture laid over them, the boxes over that, a
// translucent veil; then, when `reveal`, an opening stencil with an opaque picture filling
// it over it all.
void drawBusyScreen(fe::ScreenRenderer& r, bool reveal, const BusyPictures& pictures) {
    fe::Texture2D* strip = pictures.strip.get();
    fe::Texture2D* path = pictures.path.get();
    fe::Texture2D* box = pictures.box.get();
    r.beginFrame();
    for (int i = 0; i < 3; ++i) {
        r.drawQuad(strip,
                   quadFor(900, 340,
                           AffineTransform{640.f / 900, 0, 0, 1, 0, 0}.concat(
                               AffineTransform::translation(0, float(i) * 320))),
                   {}, {});
    }
    r.drawQuad(path, quadFor(400, 600, AffineTransform{1.6f, 0, 0, 1.6f, 0, 0}), {}, {});
    for (int i = 0; i < 6; ++i) {
        r.drawQuad(box,
                   quadFor(120, 100,
                           AffineTransform::translation(40.f + float(i % 3) * 200,
                                                        100.f + float(i / 3) * 400)),
                   {}, {});
    }
    r.drawQuad(nullptr, quadFor(640, 300, AffineTransform::translation(0, 600), {0, 0, 40, 150}),
               {}, {});
    if (reveal) {
        ClipInfo clip;
        clip.kind = ClipInfo::Kind::Stencil;
        clip.alphaThreshold = 0;
        r.pushClip(clip);
        r.drawQuad(box, quadFor(120, 100, AffineTransform{9, 0, 0, 12, -220, -120}), {}, {});
        r.beginClippedContent();
        r.drawQuad(strip, quadFor(900, 340, AffineTransform{640.f / 900, 0, 0, 960.f / 340, 0, 0}),
                   {}, {});
        r.popClip();
    }
    r.endFrame();
}

// What nobody would see is left out, and the pictures stay those the SDL renderer draws
// (which draws everything).
TEST(GlRenderer, WhatIsHiddenOrClearIsLeftOutAndThePicturesStayTheSame) {
    for (bool reveal : {false, true}) {
        std::vector<unsigned char> frames[2];
        for (Drawer d : {Drawer::Gl, Drawer::Sdl}) {
            HeadlessFrame f(d);
            ASSERT_TRUE(f.runsExpectedBackend());
            drawBusyScreen(*f.renderer, reveal, BusyPictures());
            int w = 0, h = 0;
            ASSERT_TRUE(f.renderer->readPixels(f.pixels, w, h));
            frames[int(d)] = f.pixels;
            if (d == Drawer::Gl) {
                const auto& st = f.renderer->stats();
                EXPECT_GT(st.trimmed, 0u) << reveal;
                // The path and the boxes lie wholly where the reveal's opaque fill surely
                // shows; the strips reach its soft edges.
                if (reveal) {
                    EXPECT_GE(st.hidden, 7u);
                }
            }
            fe::AutoreleasePool::current().drain();
        }
        // The two renderers' smooth sampling of the shrunken strips rounds apart by up
        // to 3 (as much with nothing left out).
        EXPECT_TRUE(fe::test::framesAgree(frames[0], frames[1], 3, 0)) << reveal;
    }
}

// Pictures drawn smoothly at another scale and standing still are drawn, from their
// second frame on (as many as a frame may resample, the rest a frame later), from copies
// resampled to their pixels: the frame shows the same pixels to within the copy's
// rounding, and quads sampling alike share a copy.
TEST(GlRenderer, StillSmoothPicturesAreDrawnFromResampledCopiesWithTheSamePixels) {
    for (bool reveal : {false, true}) {
        HeadlessFrame f(Drawer::Gl);
        ASSERT_TRUE(f.runsExpectedBackend());
        BusyPictures pictures;
        constexpr int kFramesDrawn = 6;
        std::vector<unsigned char> frames[kFramesDrawn];
        size_t resampled[kFramesDrawn];
        for (int i = 0; i < kFramesDrawn; ++i) {
            drawBusyScreen(*f.renderer, reveal, pictures);
            int w = 0, h = 0;
            ASSERT_TRUE(f.renderer->readPixels(frames[i], w, h));
            resampled[i] = f.renderer->stats().resampled;
        }
        EXPECT_EQ(resampled[0], 0u) << reveal;
        // A few copies a frame, the strips first, then the tall picture too; the boxes,
        // drawn texel for pixel, need none.
        EXPECT_GT(resampled[1], 0u) << reveal;
        for (int i = 2; i < kFramesDrawn; ++i) EXPECT_GE(resampled[i], resampled[i - 1]) << i;
        EXPECT_GT(resampled[kFramesDrawn - 1], resampled[1]) << reveal;
        // The strips lie whole pixels apart: the two wholly on screen share one.
        if (!reveal) {
            EXPECT_EQ(resampled[kFramesDrawn - 1], 4u);
            EXPECT_EQ(f.gl()->resampledCopies(), 3u);
        }
        EXPECT_TRUE(fe::test::framesAgree(frames[0], frames[kFramesDrawn - 1], 2, 0)) << reveal;
        // A picture that goes takes its copies with it.
        pictures = BusyPictures();
        fe::AutoreleasePool::current().drain();
        EXPECT_EQ(f.gl()->resampledCopies(), 0u) << reveal;
    }
}

// A picture sliding a fraction of a pixel a frame samples anew each frame: it is never
// copied, and each frame shows it where it is.
TEST(GlRenderer, AMovingSmoothPictureIsDrawnFromThePictureItself) {
    HeadlessFrame f(Drawer::Gl);
    ASSERT_TRUE(f.runsExpectedBackend());
    fe::Texture2D* disc = fe::test::solidTexture(128, 128, {250, 120, 30, 255}, "disc");
    for (int i = 0; i < 5; ++i) {
        f.renderer->beginFrame();
        float x = 100 + float(i) * 10.37f;
        f.renderer->drawQuad(disc, quadFor(128, 128, AffineTransform{0.7f, 0, 0, 0.7f, x, 300}),
                             BlendFunc{}, {});
        f.finish();
        EXPECT_EQ(f.renderer->stats().resampled, 0u) << i;
        EXPECT_TRUE(fe::test::isColor(f.at(x + 44, 344), 250, 120, 30)) << i;
        EXPECT_TRUE(fe::test::isColor(f.at(x - 2, 344), 0, 0, 0)) << i;
    }
    EXPECT_EQ(f.gl()->resampledCopies(), 0u);
    fe::AutoreleasePool::current().drain();
}

TEST(GlRenderer, ClipsLeftOpenAreClosedAndTheNextFrameDrawsUnclipped) {
    HeadlessFrame f(Drawer::Gl);
    ASSERT_TRUE(f.runsExpectedBackend());
    f.renderer->beginFrame();
    ClipInfo clip;
    clip.kind = ClipInfo::Kind::Stencil;
    f.renderer->pushClip(clip);
    f.renderer->drawQuad(white(), quadFor(10, 10, {}), {}, {});
    f.renderer->beginClippedContent();
    f.renderer->beginFrame();  // the last frame never closed its clip
    f.renderer->drawQuad(nullptr, quadFor(640, 960, {}, {0, 255, 0, 255}), {}, {});
    f.finish();
    EXPECT_TRUE(fe::test::isColor(f.at(320, 480), 0, 255, 0));
    fe::AutoreleasePool::current().drain();
}

}  // namespace

/*
 * Draws small scenes headless through the OpenGL and SDL renderers and compares the pixels read
 * back, and some draw counters, with values worked out by hand or on the CPU. A test opens a
 * HeadlessFrame, checks that it got the backend it asked for, queues quads and clips after
 * beginFrame, and reads pixels once the frame is finished. Clips have a fixed order: pushClip, the
 * stencil's own quads, beginClippedContent, the clipped quads, popClip. Pictures come from the
 * autorelease pool, so they live until a drain unless a RefPtr holds them.
 */
#include "AutoreleasePool.h"
#include "CapturedLog.h"
#include "HeadlessFrame.h"
#include "RefPtr.h"

#include <cmath>

namespace {

using fe::AffineTransform;
using fe::BlendFunc;
using fe::ClipInfo;
using fe::Color4B;
using fe::Point;
using fe::test::Drawer;
using fe::test::HeadlessFrame;
using fe::test::quadFor;

// Each test draws with the renderer of its parameter.
class ScreenRenderer : public ::testing::TestWithParam<Drawer> {};

// Steps apply from left to right: scale, skew, turn, then move. The local point (10, 10) becomes
// (20, 15), then about (25.5, 15), then (29.5, 0.3), and lands near (329.5, 400.3). With the move
// first, the later steps would carry the picture off the frame.
AffineTransform rotatedSkewedScaled() {
    AffineTransform scale{2, 0, 0, 1.5f, 0, 0};
    AffineTransform skew{1, 0, std::tan(fe::degreesToRadians(20)), 1, 0, 0};
    float r = fe::degreesToRadians(-30);  // clockwise turn of +30 degrees
    AffineTransform rotate{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    return scale.concat(skew).concat(rotate).concat(AffineTransform::translation(300, 400));
}

// A 40 × 40 picture: red, green, blue and white quarters (bottom-left, bottom-right,
// top-left, top-right as it stands on screen).
fe::Texture2D* quarters() {
    std::vector<unsigned char> px;
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < 40; ++col) {
            // Rows are stored top first while design y grows upward, so the local point (10, 10)
            // reads from rows 20 to 39 and is red, not blue.
            bool top = row < 20, right = col >= 20;
            Color4B c = top ? (right ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 255, 255})
                            : (right ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255});
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return fe::test::textureFromPixels(40, 40, px, "quarters");
}

TEST_P(ScreenRenderer, TransformedTintedQuadLandsWhereItsTransformSays) {
    HeadlessFrame f(GetParam());
    // A frame running on another backend would make the pixel checks below say nothing about the
    // renderer under test, so the test stops here.
    ASSERT_TRUE(f.runsExpectedBackend()) << f.display.backendName();
    fe::Texture2D* tex = quarters();
    ASSERT_NE(tex, nullptr);
    AffineTransform t = rotatedSkewedScaled();
    f.renderer->beginFrame();
    f.renderer->drawQuad(tex, quadFor(40, 40, t, {255, 128, 255, 255}), BlendFunc{}, {});
    f.finish();
    struct Case {
        Point local;
        fe::test::Pixel want;
    };
    // The first four points are the centres of the quarters, well away from seams where colours
    // may blend. The tint multiplies each channel, so green 255 becomes 255 × 128 / 255 = 128 and
    // white becomes (255, 128, 255). The last two lie 10 units beyond the left and right edges,
    // where the frame must stay black.
    for (Case c : {Case{{10, 10}, {255, 0, 0, 255}}, Case{{30, 10}, {0, 128, 0, 255}},
                   Case{{10, 30}, {0, 0, 255, 255}}, Case{{30, 30}, {255, 128, 255, 255}},
                   Case{{-10, 20}, {0, 0, 0, 255}}, Case{{50, 20}, {0, 0, 0, 255}}}) {
        Point p = t.apply(c.local);
        EXPECT_TRUE(fe::test::isColor(f.at(p.x, p.y), c.want.r, c.want.g, c.want.b))
            << c.local.x << "," << c.local.y;
    }
    fe::AutoreleasePool::current().drain();
}

TEST_P(ScreenRenderer, OpacityBlendsAndPremultipliedPicturesAreNotDarkened) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    auto* white = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "white");
    // A premultiplied half-transparent white PVR picture.
    std::vector<unsigned char> data;
    for (int i = 0; i < 16; ++i) data.insert(data.end(), {128, 128, 128, 128});
    auto bytes = fe::test::pvrBytes("rgba", {8, 8, 8, 8}, 4, 4, data, 0x02);
    fe::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size(), "half.pvr"));
    auto* half = fe::Texture2D::createWithImage(image, "half.pvr");
    // If the picture counted as straight, its colour would be multiplied by alpha a second time:
    // 128 would drop to about 64, and the pixel over red would come out near (191, 64, 64).
    ASSERT_TRUE(half->hasPremultipliedAlpha());

    f.renderer->beginFrame();
    f.renderer->drawQuad(white, quadFor(640, 960, {}, {255, 0, 0, 255}), BlendFunc{}, {});
    f.renderer->drawQuad(white,
                         quadFor(100, 100, AffineTransform::translation(0, 0), {0, 0, 255, 128}),
                         BlendFunc{}, {});
    f.renderer->drawQuad(half, quadFor(100, 100, AffineTransform::translation(200, 0)), BlendFunc{},
                         {});
    f.finish();
    // Blue at alpha 128 over red keeps 255 × 127 / 255 = 127 of the red and adds 128 of blue. The
    // premultiplied white adds its 128 as it stands to the same 127, giving back a red of 255.
    EXPECT_TRUE(fe::test::isColor(f.at(50, 50), 127, 0, 128));
    EXPECT_TRUE(fe::test::isColor(f.at(250, 50), 255, 128, 128));
    fe::AutoreleasePool::current().drain();
}

TEST_P(ScreenRenderer, AdditiveDrawsBrighten) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    auto* white = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "white");
    f.renderer->beginFrame();
    f.renderer->drawQuad(white, quadFor(640, 960, {}, {100, 100, 100, 255}), BlendFunc{}, {});
    BlendFunc add{BlendFunc::Mode::Additive, false};
    f.renderer->drawQuad(white, quadFor(100, 100, {}, {100, 0, 0, 255}), add, {});
    f.renderer->drawQuad(white, quadFor(100, 100, {}, {100, 0, 0, 255}), add, {});
    f.finish();
    // Red goes 100 + 100 + 100 = 300 and clamps at 255, while green and blue gain nothing from the
    // two red quads. The second point is outside both, so it keeps the grey of the ground.
    EXPECT_TRUE(fe::test::isColor(f.at(50, 50), 255, 100, 100));
    EXPECT_TRUE(fe::test::isColor(f.at(150, 50), 100, 100, 100));
    fe::AutoreleasePool::current().drain();
}

TEST_P(ScreenRenderer, SameTextureDrawsShareOneCallAndOffscreenQuadsAreDropped) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    auto* a = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "a");
    auto* b = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "b");
    f.renderer->beginFrame();
    // These stand side by side from x = 0 to 499, all on the frame, with one texture and one
    // blend, so they can go out in a single call.
    for (int i = 0; i < 100; ++i) {
        f.renderer->drawQuad(a, quadFor(4, 4, AffineTransform::translation(i * 5.f, 10)),
                             BlendFunc{}, {});
    }
    // The highest of these quads spans y from -100 to -96, wholly below the frame, so all 50 must
    // be culled.
    for (int i = 0; i < 50; ++i) {
        f.renderer->drawQuad(b, quadFor(4, 4, AffineTransform::translation(10, -100.f - i)),
                             BlendFunc{}, {});
    }
    f.renderer->drawQuad(b, quadFor(4, 4, AffineTransform::translation(10, 10)), BlendFunc{}, {});
    f.finish();
    // The 100 quads of the first texture and the one visible quad of the second make 101 quads in
    // two calls. The culled ones count in neither figure.
    EXPECT_EQ(f.renderer->stats().quads, 101u);
    EXPECT_EQ(f.renderer->stats().culled, 50u);
    EXPECT_EQ(f.renderer->stats().drawCalls, 2u);
    fe::AutoreleasePool::current().drain();
}

// Each picture keeps its own filtering: a 2 × 2 picture blown up to 200 × 200 shows hard
// edges between its pixels when crisp, and blends across them when smooth.
TEST_P(ScreenRenderer, EachTextureIsSampledCrispOrSmoothAsItSays) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    std::vector<unsigned char> px = {255, 0, 0, 255, 0, 255, 0, 255,
                                     255, 0, 0, 255, 0, 255, 0, 255};
    auto* crisp = fe::test::textureFromPixels(2, 2, px, "crisp");
    auto* smooth = fe::test::textureFromPixels(2, 2, px, "smooth");
    // Both pictures hold the same pixels and are drawn in one frame, so a filter setting that
    // leaked from one texture to the other would show in the checks below.
    crisp->setAliasTexParameters();
    f.renderer->beginFrame();
    f.renderer->drawQuad(crisp, quadFor(200, 200, AffineTransform::translation(0, 0)), {}, {});
    f.renderer->drawQuad(smooth, quadFor(200, 200, AffineTransform::translation(300, 0)), {}, {});
    f.finish();
    // Just left of the middle: the left pixel alone, or nearly half of each.
    EXPECT_TRUE(fe::test::isColor(f.at(98.5f, 100), 255, 0, 0));
    // This point is 98.5 of 200 across, or 0.985 of a texel, which is 0.485 past the left texel's
    // centre. Smooth sampling therefore gives about 131 red and 124 green, and the limits leave
    // room for rounding.
    auto blended = f.at(398.5f, 100);
    EXPECT_GT(blended.r, 100);
    EXPECT_GT(blended.g, 90);
    // Both points are 0.2 of a texel in, left of the first texel's centre. There even the smooth
    // picture has only red to read, as sampling stops at the edge.
    EXPECT_TRUE(fe::test::isColor(f.at(20, 100), 255, 0, 0));
    EXPECT_TRUE(fe::test::isColor(f.at(320, 100), 255, 0, 0));
    fe::AutoreleasePool::current().drain();
}

// A smooth picture drawn at its own size on whole pixels, straight or turned by a right
// angle, shows its own pixels exactly.
TEST_P(ScreenRenderer, APictureAtItsOwnSizeShowsItsOwnPixels) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    std::vector<unsigned char> px;
    for (int i = 0; i < 64 * 32; ++i) {
        // Neighbours in a row differ by 37 and those in a column by 64, modulo 256, so a shift of
        // even part of a pixel changes the colours by far more than the tolerance of 1.
        auto v = static_cast<unsigned char>((i * 37) % 256);
        px.insert(px.end(), {v, static_cast<unsigned char>(255 - v),
                             static_cast<unsigned char>(i % 64 * 4), 255});
    }
    auto* picture = fe::test::textureFromPixels(64, 32, px, "noise");
    float r = fe::degreesToRadians(-90);
    // This maps (x, y) to (300 + y, 200 - x), so the picture covers x from 300 to 332 and y from
    // 136 to 200. Pixel centres stay on pixel centres: (0.5, 31.5) goes to (331.5, 199.5).
    AffineTransform turned{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 300, 200};
    f.renderer->beginFrame();
    f.renderer->drawQuad(picture, quadFor(64, 32, AffineTransform::translation(100, 100)), {}, {});
    f.renderer->drawQuad(picture, quadFor(64, 32, turned), {}, {});
    f.finish();
    int bad = 0;
    for (int row = 0; row < 32; ++row) {
        for (int col = 0; col < 64; ++col) {
            const unsigned char* want = &px[(size_t(row) * 64 + size_t(col)) * 4];
            // Texture row 0 is the picture's top: design y grows upward.
            fe::Point local(float(col) + 0.5f, 31.5f - float(row));
            for (const AffineTransform& t : {AffineTransform::translation(100, 100), turned}) {
                fe::Point at = t.apply(local);
                auto got = f.at(at.x, at.y);
                // Mismatches are only counted, so a wrong picture gives one failure with a total,
                // at most 64 × 32 × 2 = 4096, rather than thousands of messages.
                bad += !fe::test::near(got, {want[0], want[1], want[2], 255}, 1);
            }
        }
    }
    EXPECT_EQ(bad, 0);
    fe::AutoreleasePool::current().drain();
}

// A 100 × 100 stencil: opaque within radius 30 of its centre, fading to clear at 50.
std::vector<unsigned char> roundStencil() {
    std::vector<unsigned char> px;
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 100; ++col) {
            float d = std::hypot(col + 0.5f - 50, row + 0.5f - 50);
            // Alpha falls in a straight line over the 20 units between radius 30 and 50: at a
            // distance of 40 it is 0.5, stored as 128. The clamp keeps the middle at 1 and the
            // corners at 0.
            float a = std::clamp((50 - d) / 20, 0.f, 1.f);
            px.insert(px.end(), {255, 255, 255, static_cast<unsigned char>(std::lround(a * 255))});
        }
    }
    return px;
}

// A threshold of 1 means no threshold. Below 1, a pixel shows only where the stencil's alpha is
// strictly greater. Inversion is applied last, to the finished mask.
struct ClipCase {
    const char* name;
    float threshold;
    bool inverted;
};

// Red ground, then green everywhere clipped by the stencil placed at (200, 200); compares
// every pixel of the frame with the blend worked out on the CPU. The SDL renderer's
// stencil without a threshold is soft (its alpha scales what shows); the OpenGL one's
// is a real stencil, where every pixel the stencil draws counts whole.
void expectClipMatchesReference(HeadlessFrame& f, const ClipCase& c, int tolerance) {
    const bool softStencil = f.drawer == Drawer::Sdl;
    auto stencilPixels = roundStencil();
    auto* stencil = fe::test::textureFromPixels(100, 100, stencilPixels, "round");
    auto* white = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "white");
    f.renderer->beginFrame();
    f.renderer->drawQuad(white, quadFor(640, 960, {}, {255, 0, 0, 255}), BlendFunc{}, {});
    ClipInfo clip;
    clip.kind = ClipInfo::Kind::Stencil;
    clip.alphaThreshold = c.threshold;
    clip.inverted = c.inverted;
    // From here to beginClippedContent, quads shape the mask instead of showing. The quads after
    // it are cut by that mask until popClip.
    f.renderer->pushClip(clip);
    f.renderer->drawQuad(stencil, quadFor(100, 100, AffineTransform::translation(200, 200)),
                         BlendFunc{}, {});
    f.renderer->beginClippedContent();
    f.renderer->drawQuad(white, quadFor(640, 960, {}, {0, 255, 0, 255}), BlendFunc{}, {});
    f.renderer->popClip();
    f.finish();
    int bad = 0;
    // The window reaches 50 pixels past the stencil on each side, so the area the stencil never
    // touches is checked too: the mask is 0 there, or 1 when inverted.
    for (int y = 150; y < 350; ++y) {
        for (int x = 150; x < 350; ++x) {
            float m = 0;
            if (x >= 200 && x < 300 && y >= 200 && y < 300) {
                // Frame rows count upward and picture rows downward, so y = 200 reads row 99 and y
                // = 299 reads row 0.
                int row = 99 - (y - 200), col = x - 200;
                unsigned char a = stencilPixels[(size_t(row) * 100 + col) * 4 + 3];
                // With a threshold of 0.5, alpha 127 (0.498) hides the pixel and 128 (0.502) shows
                // it whole, in both renderers.
                if (c.threshold < 1) {
                    m = a / 255.f > c.threshold ? 1.f : 0.f;
                } else {
                    // For alpha 128 the soft stencil expects a mix of 127 red and 128 green, while
                    // the real stencil expects full green, as it does for any alpha above 0.
                    m = softStencil ? a / 255.f : (a > 0 ? 1.f : 0.f);
                }
            }
            if (c.inverted) m = 1 - m;
            fe::test::Pixel want{int(std::lround(255 * (1 - m))), int(std::lround(255 * m)), 0,
                                 255};
            // The count goes up only for a mismatch, since it is the right side of the &&. The
            // first five are described one by one and the rest go into the total below.
            if (!fe::test::near(f.at(x + 0.5f, y + 0.5f), want, tolerance) && bad++ < 5) {
                auto got = f.at(x + 0.5f, y + 0.5f);
                ADD_FAILURE() << c.name << " at " << x << "," << y << ": got " << got.r << ","
                              << got.g << " want " << want.r << "," << want.g;
            }
        }
    }
    EXPECT_EQ(bad, 0) << c.name;
    fe::AutoreleasePool::current().drain();
}

// The two cases with a threshold of 1 have different expected pixels in each renderer; the two
// with a lower threshold must look the same in both.
const ClipCase kClipCases[] = {
    {"soft stencil", 1, false},
    {"alpha threshold", 0.5f, false},
    {"inverted", 1, true},
    {"inverted with threshold", 0.25f, true},
};

TEST_P(ScreenRenderer, StencilClipShowsOnlyInsideItsStencilPixelForPixel) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    // The cases share one frame object, so clip state left over from one case would spoil the
    // next.
    for (const ClipCase& c : kClipCases) expectClipMatchesReference(f, c, 2);
}

TEST(SdlRenderer, SoftwareFallbackCombinesClipsOnTheCpuAlike) {
    HeadlessFrame f(Drawer::Sdl, "software");
    ASSERT_TRUE(f.opened);
    // The pointer is tested before isSoftware is called on it. Without this check an accelerated
    // renderer could pass the test and leave the CPU path untried.
    ASSERT_TRUE(f.sdl() && f.sdl()->isSoftware());
    for (const ClipCase& c : kClipCases) expectClipMatchesReference(f, c, 3);
}

TEST_P(ScreenRenderer, NestedAndScissorClipsIntersect) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    auto* white = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "white");
    f.renderer->beginFrame();
    ClipInfo scissor;
    scissor.kind = ClipInfo::Kind::Scissor;
    // This quad is never drawn: it only supplies the four corners of the scissor area, from (100,
    // 100) to (300, 300).
    fe::Quad area = quadFor(200, 200, AffineTransform::translation(100, 100));
    std::copy(std::begin(area.corners), std::end(area.corners), scissor.corners);
    f.renderer->pushClip(scissor);
    ClipInfo stencil;
    stencil.kind = ClipInfo::Kind::Stencil;
    // The stencil is pushed while the scissor is still active, so its content must pass both. Its
    // picture is opaque white, so soft and real stencils give the same mask.
    f.renderer->pushClip(stencil);
    f.renderer->drawQuad(white, quadFor(200, 200, AffineTransform::translation(200, 200)),
                         BlendFunc{}, {});
    f.renderer->beginClippedContent();
    f.renderer->drawQuad(white, quadFor(640, 960, {}, {0, 0, 255, 255}), BlendFunc{}, {});
    f.renderer->popClip();
    f.renderer->popClip();
    f.finish();
    // The scissor covers 100 to 300 on both axes and the stencil 200 to 400, so only 200 to 300
    // may be blue.
    EXPECT_TRUE(fe::test::isColor(f.at(250, 250), 0, 0, 255));  // inside both
    EXPECT_TRUE(fe::test::isColor(f.at(150, 150), 0, 0, 0));    // scissor only
    EXPECT_TRUE(fe::test::isColor(f.at(350, 350), 0, 0, 0));    // stencil only
    fe::AutoreleasePool::current().drain();
}

}  // namespace

namespace {

// Pictures die all frame long (a label's old text, a popup's art): one released while
// its draw still waits in the batch, even as a thresholded stencil, must still show.
TEST_P(ScreenRenderer, ATextureReleasedWhileQueuedStillDrawsAndItsSlotIsReused) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    CapturedLog log;
    f.renderer->beginFrame();
    ClipInfo clip;
    clip.kind = ClipInfo::Kind::Stencil;
    clip.alphaThreshold = 0.5f;
    f.renderer->pushClip(clip);
    // Nothing here keeps a reference to the picture, so after this call only the autorelease pool
    // and whatever the renderer holds can keep it alive.
    f.renderer->drawQuad(fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "stencil"),
                         quadFor(100, 100, AffineTransform::translation(200, 200)), BlendFunc{},
                         {});
    fe::AutoreleasePool::current().drain();  // the stencil's picture dies here
    f.renderer->beginClippedContent();
    f.renderer->drawQuad(fe::test::solidTexture(4, 4, {0, 255, 0, 255}, "green"),
                         quadFor(640, 960, {}), BlendFunc{}, {});
    fe::AutoreleasePool::current().drain();
    f.renderer->popClip();
    f.finish();
    EXPECT_TRUE(fe::test::isColor(f.at(250, 250), 0, 255, 0));
    EXPECT_TRUE(fe::test::isColor(f.at(150, 150), 0, 0, 0));
    EXPECT_FALSE(log.contains("refused"));

    // Each round makes, draws and drops a new picture. If slots of dead pictures were not used
    // again, the count would grow with the rounds instead of staying at two or fewer.
    for (int i = 0; i < 50; ++i) {
        f.renderer->beginFrame();
        f.renderer->drawQuad(fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "label"),
                             quadFor(4, 4, {}), BlendFunc{}, {});
        f.renderer->endFrame();
        fe::AutoreleasePool::current().drain();
    }
    EXPECT_LE(f.textureSlots(), 2u);
}

// Two renderers drawing the same picture in turns (the benchmarks do) each keep their
// copy; a third one's copy pushes out the oldest, which that renderer then makes again in
// the place it freed.
TEST(ScreenRenderers, APictureDrawnByRenderersInTurnIsUploadedOnceByEach) {
    HeadlessFrame first(Drawer::Gl), second(Drawer::Sdl), third(Drawer::Gl);
    ASSERT_TRUE(first.runsExpectedBackend() && second.runsExpectedBackend() &&
                third.runsExpectedBackend());
    // The RefPtr keeps one and the same picture alive through all the draws, which is what lets
    // each renderer find its earlier copy.
    fe::RefPtr<fe::Texture2D> green = fe::test::solidTexture(4, 4, {0, 255, 0, 255}, "green");
    auto draw = [&](HeadlessFrame& f) {
        f.renderer->beginFrame();
        f.renderer->drawQuad(green.get(), quadFor(100, 100, {}), BlendFunc{}, {});
        f.finish();
        return fe::test::isColor(f.at(50, 50), 0, 255, 0);
    };
    for (int round = 0; round < 5; ++round) {
        EXPECT_TRUE(draw(first)) << round;
        EXPECT_TRUE(draw(second)) << round;
    }
    // Ten draws in turn leave one slot in each renderer, so neither made a new slot when the other
    // drew in between.
    EXPECT_EQ(first.textureSlots(), 1u);
    EXPECT_EQ(second.textureSlots(), 1u);
    EXPECT_TRUE(draw(third));
    // The third renderer has just taken the place of the first one's copy, so this draw has to
    // upload again, and the slot count must still be 1 afterwards.
    EXPECT_TRUE(draw(first));
    EXPECT_EQ(first.textureSlots(), 1u);
    // The RefPtr and the pool each hold a reference, so both must let go for the picture to die
    // while the three renderers still exist.
    green = nullptr;
    fe::AutoreleasePool::current().drain();
}

}  // namespace

namespace {

// A picture wider than the GPU takes (a tall map strip, say) is one log line, not one
// each frame, and the rest of the frame still draws.
TEST_P(ScreenRenderer, APictureTheGpuRefusesIsLoggedOnce) {
    HeadlessFrame f(GetParam());
    ASSERT_TRUE(f.runsExpectedBackend());
    CapturedLog log;
    // One row of 40000 pixels at four bytes each needs the 160000 bytes given here.
    auto* huge =
        fe::Texture2D::createWithPixels(40000, 1, std::vector<unsigned char>(160000, 255), "huge");
    auto* white = fe::test::solidTexture(4, 4, {255, 255, 255, 255}, "white");
    for (int frame = 0; frame < 3; ++frame) {
        f.renderer->beginFrame();
        // The refused picture is queued before the white one, so the white square also shows that
        // drawing goes on after the failure.
        f.renderer->drawQuad(huge, quadFor(640, 100, {}), BlendFunc{}, {});
        f.renderer->drawQuad(white, quadFor(10, 10, AffineTransform::translation(300, 300)),
                             BlendFunc{}, {});
        f.finish();
    }
    // The log spans all three frames and must hold exactly one line, so any other message logged
    // meanwhile fails this too.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(fe::test::isColor(f.at(305, 305), 255, 255, 255));
    fe::AutoreleasePool::current().drain();
}

}  // namespace

// Runs each TEST_P above once per renderer. The plain TESTs are not repeated, as they choose their
// renderers themselves.
INSTANTIATE_TEST_SUITE_P(BothRenderers, ScreenRenderer, ::testing::Values(Drawer::Gl, Drawer::Sdl),
                         fe::test::drawerName);

// Copies of smooth pictures resampled to the pixels they cover: where a quad lands, what
// the copy holds, and which copies are made, kept and let go.
#include "ResampledCopies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using fe::Point;
using fe::ResampledCopies;
using Placement = ResampledCopies::Placement;

// A rectangle's corners as quads give them (bottom left, bottom right, top left, top
// right in the picture), on screen from (x0, y0) to (x1, y1), y down.
struct Rect {
    Point pixels[4], uv[4];
};
Rect rect(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1,
          float v1 = 1) {
    return {{{x0, y1}, {x1, y1}, {x0, y0}, {x1, y0}}, {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}}};
}

TEST(ResampledCopies, PlacesAxisAlignedQuadsOnThePixelCentresTheyCover) {
    struct Case {
        const char* what;
        Rect quad;
        bool placed;
        Placement want;
    };
    // A 1000 × 600 picture, on a 2000 × 2000 target.
    const Case cases[] = {
        {"shrunk to 0.7 at a fractional place",
         rect(10.3f, 20.6f, 710.3f, 440.6f),
         true,
         {10, 21, 700, 420, (10.5 - 10.3) / 0.7, 1 / 0.7, (21.5 - 20.6) / 0.7, 1 / 0.7}},
        {"mirrored across",
         rect(710.f, 0, 10.f, 600.f),
         true,
         {10, 0, 700, 600, 1000 - 0.5 / 0.7, -1 / 0.7, 0.5, 1}},
        {"half off the target's left edge",
         rect(-350.f, 0, 350.f, 420.f),
         true,
         {0, 0, 350, 420, 350.5 / 0.7, 1 / 0.7, 0.5 / 0.7, 1 / 0.7}},
        {"an atlas frame",
         rect(0, 0, 350.f, 210.f, 0.5f, 0.5f, 1, 1),
         true,
         {0, 0, 350, 210, 500 + 0.5 / 0.7, 1 / 0.7, 300 + 0.5 / 0.7, 1 / 0.7}},
        {"wholly off the target", rect(-900.f, 0, -200.f, 420.f), false, {}},
        {"too small to be worth it", rect(0, 0, 60.f, 60.f), false, {}},
    };
    for (const Case& c : cases) {
        Placement p;
        ASSERT_EQ(ResampledCopies::place(c.quad.pixels, c.quad.uv, 1000, 600, 2000, 2000, p),
                  c.placed)
            << c.what;
        if (!c.placed) continue;
        EXPECT_EQ(p.x, c.want.x) << c.what;
        EXPECT_EQ(p.y, c.want.y) << c.what;
        EXPECT_EQ(p.width, c.want.width) << c.what;
        EXPECT_EQ(p.height, c.want.height) << c.what;
        EXPECT_NEAR(p.u, c.want.u, 1e-3) << c.what;
        EXPECT_NEAR(p.du, c.want.du, 1e-4) << c.what;
        EXPECT_NEAR(p.v, c.want.v, 1e-3) << c.what;
        EXPECT_NEAR(p.dv, c.want.dv, 1e-4) << c.what;
    }
}

TEST(ResampledCopies, LeavesQuadsThatTurnOrSlantToTheSampler) {
    Placement p;
    // Turned a quarter in its atlas: u runs down the screen.
    Rect turned = rect(0, 0, 700, 420);
    std::swap(turned.uv[0], turned.uv[3]);
    EXPECT_FALSE(ResampledCopies::place(turned.pixels, turned.uv, 1000, 600, 2000, 2000, p));
    // Slanted on screen.
    Rect slanted = rect(0, 0, 700, 420);
    slanted.pixels[3].x += 5;
    EXPECT_FALSE(ResampledCopies::place(slanted.pixels, slanted.uv, 1000, 600, 2000, 2000, p));
}

// The texels a smooth sampler clamped to the edge reads, in floating point.
double reference(const std::vector<unsigned char>& px, int w, int h, double u, double v, int k) {
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return double(px[size_t(y * w + x) * 4 + size_t(k)]);
    };
    double s = u - 0.5, t = v - 0.5;
    int x = int(std::floor(s)), y = int(std::floor(t));
    double fx = s - x, fy = t - y;
    return (at(x, y) * (1 - fx) + at(x + 1, y) * fx) * (1 - fy) +
           (at(x, y + 1) * (1 - fx) + at(x + 1, y + 1) * fx) * fy;
}

TEST(ResampledCopies, ResamplesAsASmoothSamplerClampedToTheEdgeReads) {
    const int w = 13, h = 9;
    std::vector<unsigned char> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto a = static_cast<unsigned char>((x * 40 + y * 7) % 256);
            px.insert(px.end(), {static_cast<unsigned char>(a * (x % 3) / 2),
                                 static_cast<unsigned char>(a * (y % 2)), a, a});
        }
    }
    // Shrunk, grown and mirrored, starting off the picture's edge so the clamp shows.
    for (Placement p : {Placement{0, 0, 9, 6, 0.2, 1.43, 0.1, 1.43},
                        Placement{0, 0, 30, 20, -0.3, 0.45, 0.2, 0.45},
                        Placement{0, 0, 12, 8, 12.9, -1.05, 8.8, -1.1}}) {
        std::vector<unsigned char> copy;
        ResampledCopies::resample(px.data(), true, w, h, p, copy);
        ASSERT_EQ(copy.size(), size_t(p.width * p.height * 4));
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                for (int k = 0; k < 4; ++k) {
                    double want = reference(px, w, h, p.u + x * p.du, p.v + y * p.dv, k);
                    EXPECT_NEAR(copy[size_t(y * p.width + x) * 4 + size_t(k)], want, 1.5)
                        << x << "," << y << " channel " << k;
                }
            }
        }
    }
}

TEST(ResampledCopies, MultipliesStraightAlphaBeforeBlending) {
    // A red texel at full opacity beside a clear white one: halfway, a smooth sampler of
    // the multiplied picture gives half red, with nothing of the white.
    std::vector<unsigned char> straight = {255, 0, 0, 255, 255, 255, 255, 0};
    std::vector<unsigned char> copy;
    ResampledCopies::resample(straight.data(), false, 2, 1, Placement{0, 0, 1, 1, 1, 1, 0.5, 1},
                              copy);
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_NEAR(copy[0], 128, 1);
    EXPECT_EQ(copy[1], 0);
    EXPECT_EQ(copy[2], 0);
    EXPECT_NEAR(copy[3], 128, 1);
}

struct Freed {
    std::vector<unsigned> copies;
};

TEST(ResampledCopies, AStillPlacementGetsACopyOnItsSecondFrameAndKeepsItWhileDrawn) {
    Freed freed;
    ResampledCopies copies([&](unsigned c) { freed.copies.push_back(c); });
    const Placement still{5, 5, 40, 30, 0.7, 1.4, 0.7, 1.4};
    bool make = true;
    copies.beginFrame();
    EXPECT_EQ(copies.find(1, still, make), 0u);
    EXPECT_FALSE(make) << "a placement seen once may be moving";
    copies.beginFrame();
    EXPECT_EQ(copies.find(1, still, make), 0u);
    ASSERT_TRUE(make);
    copies.made(1, still, 77);
    // The same samples a whole number of pixels away share the copy; another picture or
    // another phase does not.
    Placement moved = still;
    moved.x += 100;
    moved.y -= 3;
    EXPECT_EQ(copies.find(1, moved, make), 77u);
    EXPECT_FALSE(make);
    Placement shifted = still;
    shifted.u += 0.25;
    EXPECT_EQ(copies.find(1, shifted, make), 0u);
    EXPECT_EQ(copies.find(2, still, make), 0u);
    EXPECT_EQ(copies.copies(), 1u);
    EXPECT_EQ(copies.pixels(), 1200u);
    for (int f = 0; f < ResampledCopies::kKeepFrames; ++f) {
        copies.beginFrame();
        if (f % 50 == 0) {
            EXPECT_EQ(copies.find(1, still, make), 77u);
        }
    }
    EXPECT_TRUE(freed.copies.empty());
    for (int f = 0; f <= ResampledCopies::kKeepFrames; ++f) copies.beginFrame();
    EXPECT_EQ(freed.copies, std::vector<unsigned>{77});
    EXPECT_EQ(copies.copies(), 0u);
    EXPECT_EQ(copies.pixels(), 0u);
}

TEST(ResampledCopies, AMovingPlacementNeverGetsOne) {
    ResampledCopies copies([](unsigned) {});
    for (int f = 0; f < 20; ++f) {
        copies.beginFrame();
        bool make = true;
        // Sliding a third of a pixel a frame changes where the samples fall.
        Placement p{0, 0, 40, 30, 0.5 + f / 3.0 * 1.4, 1.4, 0.7, 1.4};
        EXPECT_EQ(copies.find(1, p, make), 0u);
        EXPECT_FALSE(make) << f;
    }
}

TEST(ResampledCopies, ResamplesAFewCopiesAFrameAndALargeOneAlone) {
    ResampledCopies copies([](unsigned) {});
    // Three placements standing still, each 40 % of a frame's share, and one larger
    // than a frame's share.
    const int side = int(std::sqrt(double(ResampledCopies::kMakePerFrame) * 0.4));
    const int large = int(std::sqrt(double(ResampledCopies::kMakePerFrame) * 1.5));
    std::vector<Placement> still;
    for (int i = 0; i < 3; ++i) still.push_back({0, 0, side, side, 0.5 + i, 1.5, 0.5, 1.5});
    still.push_back({0, 0, large, large, 0.5, 1.5, 0.5, 1.5});
    std::vector<int> madeIn(still.size(), -1);
    for (int frame = 0; frame < 6; ++frame) {
        copies.beginFrame();
        for (size_t i = 0; i < still.size(); ++i) {
            bool make = false;
            copies.find(unsigned(i + 1), still[i], make);
            if (make) {
                copies.made(unsigned(i + 1), still[i], unsigned(10 + i));
                madeIn[i] = frame;
            }
        }
    }
    // Two fit a frame; the third waits a frame, and the large one then comes alone.
    EXPECT_EQ(madeIn, (std::vector<int>{1, 1, 2, 3}));
}

TEST(ResampledCopies, StaysWithinItsBudgetAndLetsGoOfAGonePicturesCopies) {
    Freed freed;
    ResampledCopies copies([&](unsigned c) { freed.copies.push_back(c); });
    // Copies a quarter of the budget each, made a frame apart.
    const int side = int(std::sqrt(double(ResampledCopies::kMaxPixels) / 4));
    auto placement = [&](int i) { return Placement{0, 0, side, side, 0.5 + i, 1.5, 0.5, 1.5}; };
    bool make = false;
    for (int i = 0; i < 6; ++i) {
        copies.beginFrame();
        copies.find(1, placement(i), make);
        copies.beginFrame();
        copies.find(1, placement(i), make);
        ASSERT_TRUE(make) << i;
        copies.made(1, placement(i), unsigned(100 + i));
        EXPECT_LE(copies.pixels(), ResampledCopies::kMaxPixels);
    }
    // The two drawn longest ago made room for the newest.
    EXPECT_EQ(freed.copies, (std::vector<unsigned>{100, 101}));
    freed.copies.clear();
    copies.forget(2);
    EXPECT_TRUE(freed.copies.empty());
    copies.forget(1);
    EXPECT_EQ(freed.copies.size(), 4u);
    EXPECT_EQ(copies.copies(), 0u);
    EXPECT_EQ(copies.pixels(), 0u);
}

}  // namespace

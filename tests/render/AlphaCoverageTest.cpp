// What a picture shows where, asked of rectangles of its texels.
#include "AlphaCoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = fe::AlphaCoverage::Kind;

// 32 × 24 premultiplied texels: the left half clear, the right half opaque, with a
// half-transparent texel at (20, 20) and, in the clear half, a texel of light at (2, 2):
// no alpha but colour, which an additive or premultiplied draw still adds.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> px(32 * 24 * 4, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 16; x < 32; ++x) {
            unsigned char* p = &px[size_t(y * 32 + x) * 4];
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
        }
    }
    px[size_t(20 * 32 + 20) * 4 + 3] = 128;
    px[size_t(2 * 32 + 2) * 4 + 1] = 60;
    return px;
}

TEST(AlphaCoverage, TellsClearOpaqueAndMixedStretchesOfAPicture) {
    const auto px = picture();
    fe::AlphaCoverage coverage(32, 24, px.data());
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Kind want;
    };
    const Case cases[] = {
        {"clear block", 8, 8, 15, 15, Kind::Clear},
        {"clear half below the light", 0, 8, 15, 23, Kind::Clear},
        {"the light's block", 0, 0, 7, 7, Kind::Mixed},
        {"opaque top right", 16, 0, 31, 15, Kind::Opaque},
        {"the half-transparent texel's block", 16, 16, 31, 23, Kind::Mixed},
        {"across both halves", 15, 8, 16, 15, Kind::Mixed},
        {"beyond the right edge, clamped", 40, 8, 60, 15, Kind::Opaque},
        {"beyond the top-left corner, clamped", -9, -9, -1, -1, Kind::Mixed},
        {"corners given the other way round", 15, 15, 8, 8, Kind::Clear},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverage.kindOf(c.x0, c.y0, c.x1, c.y1), c.want) << c.name;
}

TEST(AlphaCoverage, AnEmptyPictureIsClear) {
    fe::AlphaCoverage coverage(0, 0, nullptr);
    EXPECT_EQ(coverage.kindOf(0, 0, 10, 10), Kind::Clear);
}

}  // namespace

// What a frame leaves out and in which order it draws the rest, decided before any draw.
#include "FramePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fe::FramePlan;
using Fate = FramePlan::Fate;

// The numbers in the tests below are tied to this size: a 64 texel picture stretched over it takes
// 640 / 64 = 10 pixels a texel across and 480 / 64 = 7.5 down. Change it and the areas and bounds
// written out in the cases must change too.
constexpr int kWidth = 640, kHeight = 480;

struct Area {
    float x0, y0, x1, y1;  // pixels, y down
};

// A rectangle showing a whole picture (or a flat colour), upright.
FramePlan::Draw drawOf(Area a, uint32_t batch = 0, bool covers = true) {
    FramePlan::Draw d;
    // With y down, the corners run bottom left, bottom right, top left, top right. The texture
    // coordinates keep the same order, so u grows with x and v with y.
    const fe::Point corners[4] = {{a.x0, a.y1}, {a.x1, a.y1}, {a.x0, a.y0}, {a.x1, a.y0}};
    const fe::Point uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        d.pixels[i] = corners[i];
        d.uv[i] = uv[i];
    }
    d.covers = covers;
    d.batch = batch;
    return d;
}

// The draw keeps only the address of the coverage, so the caller must hold that object until the
// plan is done with it. The draw still claims to cover; which texels are really opaque is left to
// the coverage.
FramePlan::Draw pictureOf(Area a, const fe::AlphaCoverage& coverage, uint32_t batch = 1) {
    FramePlan::Draw d = drawOf(a, batch);
    d.textured = true;
    d.coverage = &coverage;
    d.textureWidth = coverage.width();
    d.textureHeight = coverage.height();
    return d;
}

// 64 × 64 texels, clear left of `clearUpTo` and opaque from there.
std::vector<unsigned char> halfClear(int clearUpTo) {
    // Zero bytes make every texel clear to begin with, so the loop writes only the opaque columns:
    // 0 gives a wholly opaque picture, 64 a wholly clear one.
    std::vector<unsigned char> px(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = clearUpTo; x < 64; ++x) {
            unsigned char* p = &px[size_t(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    return px;
}

Area areaOf(const FramePlan::Piece& p) {
    // Starts inside out so that the first corner replaces all four bounds. The result is the
    // bounding box, which equals the piece only while pieces are upright rectangles.
    Area a{1e9f, 1e9f, -1e9f, -1e9f};
    for (const fe::Point& c : p.pixels) {
        a = {std::min(a.x0, c.x), std::min(a.y0, c.y), std::max(a.x1, c.x), std::max(a.y1, c.y)};
    }
    return a;
}

bool overlaps(Area a, Area b) {
    // Strict comparisons let areas share an edge without overlapping: a piece starting at x 320
    // does not overlap a cover ending there.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Does the union of a draw's pieces hold every pixel centre of `a` outside `except`?
bool piecesHold(const FramePlan& plan, size_t op, Area a, Area except) {
    size_t count = 0;
    const FramePlan::Piece* pieces = plan.pieces(op, count);
    // Steps through pixel centres, which lie at halves. With whole-numbered areas no centre falls
    // on an edge of `a` or `except`, so the strict tests below are unambiguous for those.
    for (float y = a.y0 + 0.5f; y < a.y1; y += 1) {
        for (float x = a.x0 + 0.5f; x < a.x1; x += 1) {
            if (x > except.x0 && x < except.x1 && y > except.y0 && y < except.y1) continue;
            bool held = false;
            for (size_t i = 0; i < count && !held; ++i) {
                Area p = areaOf(pieces[i]);
                // A centre exactly on an edge counts as outside, so two pieces meeting on one
                // would both fail to hold it.
                held = x > p.x0 && x < p.x1 && y > p.y0 && y < p.y1;
            }
            if (!held) return false;
        }
    }
    return true;
}

TEST(FramePlan, AnOpaqueDrawLeavesOutWhatItCoversBeneathIt) {
    const Area cover{0, 0, 320, 480};
    struct Case {
        const char* name;
        Area beneath;
        Fate want;
    };
    // The last case loses half its 20 × 10 pixels to the cover and is still expected whole, while
    // the large draw half beneath is expected in parts.
    const Case cases[] = {
        {"wholly beneath", {32, 32, 288, 448}, Fate::Nothing},
        {"a small draw beneath", {100, 100, 120, 110}, Fate::Nothing},
        {"half beneath", {160, 0, 640, 480}, Fate::Parts},
        {"beside it", {336, 0, 640, 480}, Fate::Whole},
        {"small and across its edge", {310, 100, 330, 110}, Fate::Whole},
    };
    for (const Case& c : cases) {
        FramePlan plan;
        plan.beginFrame(kWidth, kHeight);
        // Draws are added from the bottom up: operation 0 lies beneath and operation 1 covers it.
        plan.addDraw(drawOf(c.beneath));
        plan.addDraw(drawOf(cover));
        plan.decide();
        EXPECT_EQ(plan.fate(0), c.want) << c.name;
        EXPECT_EQ(plan.fate(1), Fate::Whole) << c.name;
        // Checked from both sides: no piece may reach under the cover, and no pixel centre outside
        // it may be lost. Either check alone would pass for a wrong split.
        if (c.want == Fate::Parts) {
            size_t count = 0;
            const FramePlan::Piece* pieces = plan.pieces(0, count);
            for (size_t i = 0; i < count; ++i)
                EXPECT_FALSE(overlaps(areaOf(pieces[i]), {0, 0, 320, 480})) << c.name;
            EXPECT_TRUE(piecesHold(plan, 0, c.beneath, cover)) << c.name;
        }
    }
}

TEST(FramePlan, DrawsThatLetAnythingThroughHideNothing) {
    const auto px = halfClear(32);
    const fe::AlphaCoverage coverage(64, 64, px.data());
    struct Case {
        const char* name;
        FramePlan::Draw later;
    };
    FramePlan::Draw translucent = drawOf({0, 0, 640, 480}, 0, false);
    FramePlan::Draw holed = pictureOf({0, 0, 640, 480}, coverage);
    FramePlan::Draw unknown = drawOf({0, 0, 640, 480}, 2);
    unknown.textured = true;  // a small picture, what it shows not kept
    unknown.textureWidth = unknown.textureHeight = 16;
    const Case cases[] = {{"translucent or added", translucent},
                          {"a picture with clear texels", holed},
                          {"a picture not looked into", unknown}};
    for (const Case& c : cases) {
        FramePlan plan;
        plan.beginFrame(kWidth, kHeight);
        plan.addDraw(drawOf({336, 0, 640, 480}, 5));  // under the picture's opaque half too
        // The picture's opaque half starts at texel 32, so at x 320; this draw ends 20 pixels
        // before that and must stay whole in all three cases.
        plan.addDraw(drawOf({0, 0, 300, 480}, 5));    // only under its clear half
        plan.addDraw(c.later);
        plan.decide();
        EXPECT_EQ(plan.fate(1), Fate::Whole) << c.name;
        // The two opaque draws beneath leave x 300 to 336 open, so the target could only count as
        // covered if the later draw were wrongly taken as opaque there.
        EXPECT_FALSE(plan.coversTarget()) << c.name;
    }
}

TEST(FramePlan, APicturesClearPartIsLeftOut) {
    const auto px = halfClear(32);
    const fe::AlphaCoverage coverage(64, 64, px.data());
    FramePlan plan;
    plan.beginFrame(kWidth, kHeight);
    plan.addDraw(pictureOf({0, 0, 640, 480}, coverage));  // 10 pixels a texel across
    plan.decide();
    ASSERT_EQ(plan.fate(0), Fate::Parts);
    size_t count = 0;
    const FramePlan::Piece* pieces = plan.pieces(0, count);
    // Without this, an empty list would skip the loop and its checks would pass unseen.
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
        const Area a = areaOf(pieces[i]);
        // The clear texels end at x 320; smooth sampling reaches a texel further.
        EXPECT_GE(a.x0, 288) << i;
        // Each corner's texture coordinates are the picture's at that point.
        for (int k = 0; k < 4; ++k) {
            // The picture fills the target from the origin, so a point's u is x / 640 and its v is
            // y / 480. A piece cut at x 320 must therefore carry u 0.5, or the picture would shift
            // or stretch.
            EXPECT_NEAR(pieces[i].uv[k].x, pieces[i].pixels[k].x / 640, 1e-5);
            EXPECT_NEAR(pieces[i].uv[k].y, pieces[i].pixels[k].y / 480, 1e-5);
        }
    }
    EXPECT_TRUE(piecesHold(plan, 0, {0, 0, 640, 480}, {0, 0, 320, 480}));
}

TEST(FramePlan, ClippedDrawsHideOnlyWhereTheirClipsSurelyLetThemThrough) {
    const auto opaque = halfClear(0);
    const fe::AlphaCoverage solid(64, 64, opaque.data());
    struct Case {
        const char* name;
        bool stencil, inverted;
        Fate want;  // of the full-screen draw beneath
    };
    for (Case c :
         {Case{"scissor", false, false, Fate::Parts}, Case{"stencil", true, false, Fate::Parts},
          Case{"inverted stencil", true, true, Fate::Whole}}) {
        FramePlan plan;
        plan.beginFrame(kWidth, kHeight);
        plan.addDraw(drawOf({0, 0, 640, 480}));
        // A stencil is built in order: push, the draws that shape it, beginContent, the clipped
        // draws, pop. A scissor has no shaping draws and goes straight to its content.
        if (c.stencil) {
            plan.pushStencil(c.inverted, 0);
            plan.addDraw(pictureOf({0, 0, 320, 480}, solid));
            plan.beginContent();
        } else {
            plan.pushScissor(0, 0, 320, 480);
        }
        // Unclipped, this would hide the whole draw beneath. Both plain clips let it through only
        // at x 0 to 320, so the right half beneath must remain; the inverted stencil is expected
        // to hide nothing.
        plan.addDraw(drawOf({0, 0, 640, 480}));
        plan.pop();
        plan.decide();
        EXPECT_EQ(plan.fate(0), c.want) << c.name;
        if (c.want == Fate::Parts) {
            size_t count = 0;
            const FramePlan::Piece* pieces = plan.pieces(0, count);
            for (size_t i = 0; i < count; ++i)
                EXPECT_FALSE(overlaps(areaOf(pieces[i]), {0, 0, 320, 480})) << c.name;
        }
        // What shapes a stencil is never left out: what it clips depends on it.
        if (c.stencil) {
            // Pushes count as operations too: 0 is the draw beneath, 1 the push, 2 the shaping
            // picture.
            EXPECT_EQ(plan.fate(2), Fate::Whole) << c.name;
        }
    }
}

TEST(FramePlan, AFrameCoveredByOpaqueStripsNeedsNoClear) {
    struct Case {
        const char* name;
        float meet;  // where the two strips meet
        float end;   // where the second ends
        bool covers;
    };
    // A row counts by its centre. Meeting at 200.25 leaves the centre of row 200, at 200.5, inside
    // the second strip; meeting at 200.5 puts it on the edge of both, which is not sure cover.
    // Ending at 479 misses the last centre, at 479.5.
    for (Case c : {Case{"meeting mid-pixel", 200.25f, 480, true},
                   Case{"meeting on a pixel centre", 200.5f, 480, false},
                   Case{"short of the bottom", 200, 479, false}}) {
        FramePlan plan;
        plan.beginFrame(kWidth, kHeight);
        plan.addDraw(drawOf({0, 0, 640, c.meet}));
        plan.addDraw(drawOf({0, c.meet, 640, c.end}));
        plan.decide();
        EXPECT_EQ(plan.coversTarget(), c.covers) << c.name;
    }
}

TEST(FramePlan, DrawsOfABatchGatherWhereTheirOrderCannotShow) {
    struct Case {
        const char* name;
        Area between;  // a draw of another batch between two of batch 1
        bool clipBetween;
        std::vector<uint32_t> want;
    };
    // In the first case operation 2 moves ahead of 1 to join its batch, as x 200 to 210 never
    // touches 100 to 110. In the second, 195 to 210 overlaps it, so swapping them could show.
    const Case cases[] = {
        {"apart", {100, 0, 110, 10}, false, {0, 2, 1}},
        {"overlapping the second", {195, 0, 210, 10}, false, {0, 1, 2}},
        {"a clip between", {100, 0, 110, 10}, true, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        FramePlan plan;
        plan.beginFrame(kWidth, kHeight);
        // None of these draws claims to cover, so nothing is hidden and only the order is under
        // test.
        plan.addDraw(drawOf({0, 0, 10, 10}, 1, false));
        plan.addDraw(drawOf(c.between, 2, false));
        if (c.clipBetween) {
            // This scissor spans the target and encloses no draw, yet the batch must not gather
            // across it. The push and pop are operations 2 and 3, which makes the last draw 4.
            plan.pushScissor(0, 0, 640, 480);
            plan.pop();
        }
        plan.addDraw(drawOf({200, 0, 210, 10}, 1, false));
        plan.decide();
        EXPECT_EQ(plan.order(), c.want) << c.name;
    }
}

}  // namespace

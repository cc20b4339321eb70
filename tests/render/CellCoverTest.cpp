// Covering the cells a draw still has to draw with few, cheap rectangles.
#include "CellCover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Box = fe::CellCover::Box;

// The same prices go to cover() and to price(), so the sums compared at the end are in one
// measure.
constexpr fe::CellCover::Prices kPrices{256, 64, 96};

// One byte per cell, row after row: cell (x, y) is at y * wide + x.
struct Grid {
    int wide = 0, high = 0;
    std::vector<uint8_t> marked;
};

// The width is taken from the first row, so all rows must be equally long. '#' marks a cell and
// any other character leaves it free.
Grid gridOf(const std::vector<std::string>& rows) {
    Grid g;
    g.high = int(rows.size());
    g.wide = rows.empty() ? 0 : int(rows[0].size());
    for (const std::string& row : rows) {
        for (char c : row) g.marked.push_back(c == '#');
    }
    return g;
}

TEST(CellCover, CoversEveryMarkedCellForNoMoreThanItsBounds) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        size_t mostBoxes;
    };
    // The limits are what one rectangle per straight stroke needs: the path has three level and
    // two upright strokes, the ring four sides.
    const Case cases[] = {
        {"winding path",
         {"##########..", "........##..", "..########..", "..##........", "..##########"},
         5},
        {"ring", {"######", "#....#", "#....#", "######"}, 4},
        {"one cell", {"....", ".#..", "...."}, 1},
        {"full", {"####", "####", "####"}, 1},
        {"two far apart", {"#.........#"}, 2},
    };
    // One object serves all the grids, so anything left over from a grid of another size would
    // show up as a failure.
    fe::CellCover cover;
    for (const Case& c : cases) {
        const Grid g = gridOf(c.rows);
        const std::vector<Box>& boxes = cover.cover(g.marked, g.wide, g.high, kPrices);
        EXPECT_LE(boxes.size(), c.mostBoxes) << c.name;
        // Starts inside out, so the first marked cell sets all four edges. Edges are inclusive: a
        // lone cell at (1, 1) gives 1, 1, 1, 1.
        Box bounds{g.wide, g.high, -1, -1};
        for (int y = 0; y < g.high; ++y) {
            for (int x = 0; x < g.wide; ++x) {
                if (!g.marked[size_t(y * g.wide + x)]) continue;
                bounds = {std::min(bounds.x0, x), std::min(bounds.y0, y), std::max(bounds.x1, x),
                          std::max(bounds.y1, y)};
                bool covered = false;
                for (const Box& b : boxes)
                    covered |= x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
                EXPECT_TRUE(covered) << c.name << ": cell " << x << "," << y;
            }
        }
        double price = 0;
        for (const Box& b : boxes) {
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 < g.wide && b.y1 < g.high) << c.name;
            price += fe::CellCover::price(b, kPrices);
        }
        // One rectangle around all marked cells would do as an answer, so a cover that costs more
        // has gained nothing.
        EXPECT_LE(price, fe::CellCover::price(bounds, kPrices)) << c.name;
    }
}

TEST(CellCover, NothingMarkedNeedsNoRectangle) {
    fe::CellCover cover;
    const Grid g = gridOf({"....", "...."});
    EXPECT_TRUE(cover.cover(g.marked, g.wide, g.high, kPrices).empty());
}

}  // namespace

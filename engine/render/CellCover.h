#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fe {

// Covers the marked cells of a grid with a few rectangles that are cheap to rasterise.
// A rectangle costs its area, plus its width and height (it is drawn as two triangles,
// and the software rasteriser shades the blocks along their shared diagonal twice), plus
// a fixed price for setting it up. The cover is built up row by row: each row's runs of
// marked cells (neighbouring runs joined where one rectangle costs less than two), each
// run carried down from the rectangle above it while one taller rectangle costs less than
// the two, which follows winding shapes.
//
// One object is reused for many covers: its buffers stay allocated between them.
class CellCover {
public:
    struct Box {
        int x0, y0, x1, y1;  // cells, both corners included
    };
    struct Prices {
        double cell;   // a cell's area
        double edge;   // a cell's length of a rectangle's width and height
        double piece;  // a rectangle
    };

    // `marked`: wide × high cells, row by row, non-zero where drawing is needed. The
    // list, empty when nothing is marked, lasts until the next call.
    const std::vector<Box>& cover(const std::vector<uint8_t>& marked, int wide, int high,
                                  const Prices& prices);
    static double price(const Box& box, const Prices& prices);

private:
    std::vector<Box> _built, _carried, _next, _runs;
    std::vector<uint8_t> _taken;
};

}  // namespace fe

/*
 * Sorts the blocks of a picture by what their alpha does and answers questions about rectangles of
 * them. The constructor reads each texel once, folds the results into two flags a block and turns
 * those into running totals. kindOf() then needs only the totals, so the pixels passed in are not
 * kept. A picture without width or height has no blocks, and kindOf() answers Clear for it.
 */
#include "AlphaCoverage.h"

#include <algorithm>
#include <cstring>

namespace fe {

AlphaCoverage::AlphaCoverage(int width, int height, const unsigned char* rgba)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _blocksWide((_width + kBlock - 1) / kBlock),
      _blocksHigh((_height + kBlock - 1) / kBlock) {
    // One spare row and column of zeros lead the table, so the sums below and the look-ups in
    // kindOf() need no special case at the top and left edges.
    const size_t stride = size_t(_blocksWide) + 1;
    _sums.assign(stride * (size_t(_blocksHigh) + 1), Sums{});
    // Per block first: does any texel show, is any not opaque.
    std::vector<uint8_t> shows(size_t(_blocksWide) * size_t(_blocksHigh), 0);
    std::vector<uint8_t> seeThrough(shows.size(), 0);
    for (int y = 0; y < _height; ++y) {
        const unsigned char* row = rgba + size_t(y) * size_t(_width) * 4;
        const size_t blockRow = size_t(y / kBlock) * size_t(_blocksWide);
        for (int bx = 0; bx < _blocksWide; ++bx) {
            const int x1 = std::min(_width, (bx + 1) * kBlock);
            uint8_t anyShows = 0, anySeeThrough = 0;
            for (int x = bx * kBlock; x < x1; ++x) {
                uint32_t texel;
                std::memcpy(&texel, row + size_t(x) * 4, 4);
                // All four bytes are tested at once, so a texel with zero alpha but some colour
                // left still counts as showing.
                anyShows |= texel != 0;
                anySeeThrough |= row[size_t(x) * 4 + 3] != 255;
            }
            shows[blockRow + size_t(bx)] |= anyShows;
            seeThrough[blockRow + size_t(bx)] |= anySeeThrough;
        }
    }
    for (int by = 0; by < _blocksHigh; ++by) {
        for (int bx = 0; bx < _blocksWide; ++bx) {
            const size_t at = (size_t(by) + 1) * stride + size_t(bx) + 1;
            const size_t block = size_t(by) * size_t(_blocksWide) + size_t(bx);
            const Sums &left = _sums[at - 1], &up = _sums[at - stride],
                       &both = _sums[at - stride - 1];
            // The part above and the part to the left both hold the corner block's total, so it is
            // taken off once.
            _sums[at].showing = shows[block] + left.showing + up.showing - both.showing;
            _sums[at].seeThrough =
                seeThrough[block] + left.seeThrough + up.seeThrough - both.seeThrough;
        }
    }
}

AlphaCoverage::Kind AlphaCoverage::kindOf(int x0, int y0, int x1, int y1) const {
    if (_width == 0 || _height == 0) return Kind::Clear;
    // A rectangle wholly outside shrinks to the nearest edge texels.
    x0 = std::clamp(x0, 0, _width - 1);
    x1 = std::clamp(x1, 0, _width - 1);
    y0 = std::clamp(y0, 0, _height - 1);
    y1 = std::clamp(y1, 0, _height - 1);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const size_t stride = size_t(_blocksWide) + 1;
    // The upper bound is one past the last block: texels 5 to 9 touch blocks 0 and 1, so bx0 is 0
    // and bx1 is 2.
    const size_t bx0 = size_t(x0 / kBlock), bx1 = size_t(x1 / kBlock) + 1;
    const size_t by0 = size_t(y0 / kBlock), by1 = size_t(y1 / kBlock) + 1;
    const Sums &a = _sums[by1 * stride + bx1], &b = _sums[by1 * stride + bx0],
               &c = _sums[by0 * stride + bx1], &d = _sums[by0 * stride + bx0];
    if (a.showing - b.showing - c.showing + d.showing == 0) return Kind::Clear;
    if (a.seeThrough - b.seeThrough - c.seeThrough + d.seeThrough == 0) return Kind::Opaque;
    return Kind::Mixed;
}

}  // namespace fe

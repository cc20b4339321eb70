#pragma once
#include <cstdint>
#include <vector>

namespace fe {

// Where a picture shows nothing and where it hides what lies beneath, kept in blocks of
// texels: for any rectangle of texels it says whether every texel there is clear (all
// four premultiplied channels zero, so drawing it changes no pixel under either blend
// mode) or every one opaque. Made once, when the picture is uploaded; each question costs
// four look-ups whatever the rectangle's size. Answers err on the side of Mixed: a block
// only partly inside the rectangle counts whole.
class AlphaCoverage {
public:
    enum class Kind : uint8_t { Clear, Opaque, Mixed };
    static constexpr int kBlock = 8;  // texels a side

    // `rgba`: width × height premultiplied texels, row 0 at the top.
    AlphaCoverage(int width, int height, const unsigned char* rgba);

    // The texels from (x0, y0) to (x1, y1), both included; the rectangle is clamped into
    // the picture, as the sampler clamps its reads to the edge.
    Kind kindOf(int x0, int y0, int x1, int y1) const;

    int width() const { return _width; }
    int height() const { return _height; }

private:
    // Prefix sums over the blocks: how many blocks up to each show anything, and how
    // many are not wholly opaque.
    struct Sums {
        uint32_t showing = 0, seeThrough = 0;
    };

    int _width, _height;
    int _blocksWide, _blocksHigh;
    std::vector<Sums> _sums;  // (blocksWide + 1) a row
};

}  // namespace fe

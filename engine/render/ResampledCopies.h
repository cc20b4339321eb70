#pragma once
#include "Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace fe {

// A smoothly filtered picture drawn at another scale than its own (the whole game is
// drawn at the design size's scale, about 0.7 on a 640-pixel-wide screen) costs the
// software rasteriser a blend of four texels for every pixel, frame after frame. A
// picture that stays where it is can instead be resampled once, on the CPU, into a copy
// holding just the pixels it covers: drawn crisply, texel for pixel, the copy shows the
// same pixels at a fraction of the cost.
//
// This keeps such copies. A copy depends only on what the quad samples, not on where it
// lies, so a picture moved by whole pixels (or drawn at several places at once, as the
// map's level buttons are) shares one. A placement asked for in two frames running gets
// its copy; one that changes every frame (a moving or turning sprite) never does and is
// drawn from the picture. Copies not drawn for a while go, and they never hold more than
// a few screens of pixels.
class ResampledCopies {
public:
    // What a quad covers and samples: the pixels from (x, y) to (x + width, y + height),
    // those whose centres lie inside it, and the picture's texel coordinate at the first
    // pixel's centre with its step per pixel, across (u) and down (v).
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        double u = 0, du = 0, v = 0, dv = 0;
    };
    // A copy for a placement: the driver's texture, made and freed by the caller.
    using Copy = unsigned;

    static constexpr int kKeepFrames = 120;          // a copy not drawn for this long goes
    static constexpr size_t kMaxPixels = 3'000'000;  // about four screens of 640 × 1136
    // Pixels resampled a frame at most (a few milliseconds on one core), so a map coming
    // to rest spreads its copies over a few frames; a larger copy is made alone.
    static constexpr size_t kMakePerFrame = 300'000;
    // Smaller quads cost too little to copy, and drawn from copies of their own a frame
    // of many small sprites of one atlas would go out in as many draw calls.
    static constexpr int kSmallest = 4096;

    // The placement of a quad lying along the axes, with u following x and v following
    // y (either may run backwards), clipped to the target; false for any other quad, or
    // one that covers too few pixels to be worth a copy.
    static bool place(const Point pixels[4], const Point uv[4], int textureW, int textureH,
                      int targetW, int targetH, Placement& out);

    // The copy's texels as a smooth sampler clamped to the edge reads `rgba` (width ×
    // height texels, row 0 at the top) at the placement's pixel centres: premultiplied,
    // `rgba` being multiplied first when it holds straight alpha.
    static void resample(const unsigned char* rgba, bool premultiplied, int textureW, int textureH,
                         const Placement& placement, std::vector<unsigned char>& out);

    // `release` frees a copy's texture when the copy goes.
    explicit ResampledCopies(std::function<void(Copy)> release);
    ~ResampledCopies();
    ResampledCopies(const ResampledCopies&) = delete;
    ResampledCopies& operator=(const ResampledCopies&) = delete;

    // Counts frames and lets go of the copies not drawn for a while.
    void beginFrame();
    // The copy to draw `source` (a picture's texture) at `placement` with, or 0. `make`
    // comes back true when the caller should resample one now and hand it to `made`.
    Copy find(unsigned source, const Placement& placement, bool& make);
    void made(unsigned source, const Placement& placement, Copy copy);
    // The picture behind `source` went: so do its copies.
    void forget(unsigned source);
    void clear();

    size_t copies() const;
    size_t pixels() const { return _pixels; }

private:
    struct Key {
        unsigned source = 0;
        int width = 0, height = 0;
        int64_t u = 0, du = 0, v = 0, dv = 0;  // fixed point
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Copy copy = 0;
        int64_t lastAsked = -2;  // the frame it was last asked for
    };
    static Key keyOf(unsigned source, const Placement& p);
    void drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);
    bool makeRoom(size_t pixels);

    std::function<void(Copy)> _release;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    int64_t _frame = 0;
    size_t _pixels = 0;
    size_t _madeThisFrame = 0;
};

}  // namespace fe

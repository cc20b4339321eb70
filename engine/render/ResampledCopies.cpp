#include "ResampledCopies.h"

#include "Premultiply.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fe {

namespace {

bool near(double a, double b) {
    return std::abs(a - b) < 1e-3;
}

// The first pixel whose centre lies at or beyond `edge`, as the rasteriser fills them.
int firstPixelFrom(double edge) {
    return int(std::ceil(edge - 0.5));
}

// Where a smooth sampler reads along one axis for each pixel: the two texels it blends
// (clamped to the edge) and the second one's weight in 256ths.
struct Tap {
    int a, b;
    int weight;
};

void tapsFor(double start, double step, int count, int texels, std::vector<Tap>& taps) {
    taps.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        // In fixed point with eight bits of fraction, cut as the rasteriser's sampler
        // cuts it.
        const int64_t fixed = int64_t(float(start + step * i) * 256.f) - 128;
        const int k = int(fixed >> 8);
        const int weight = int(fixed & 255);
        taps[size_t(i)] = {std::clamp(k, 0, texels - 1), std::clamp(k + 1, 0, texels - 1), weight};
    }
}

}  // namespace

bool ResampledCopies::place(const Point pixels[4], const Point uv[4], int textureW, int textureH,
                            int targetW, int targetH, Placement& out) {
    if (textureW <= 0 || textureH <= 0) return false;
    double x0 = pixels[0].x, x1 = x0, y0 = pixels[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, double(pixels[i].x));
        x1 = std::max(x1, double(pixels[i].x));
        y0 = std::min(y0, double(pixels[i].y));
        y1 = std::max(y1, double(pixels[i].y));
    }
    if (x1 - x0 < 1 || y1 - y0 < 1) return false;
    // The corners at the top left, top right and bottom left; every corner must be one
    // of the rectangle's.
    int topLeft = -1, topRight = -1, bottomLeft = -1;
    for (int i = 0; i < 4; ++i) {
        bool left = near(pixels[i].x, x0), right = near(pixels[i].x, x1);
        bool top = near(pixels[i].y, y0), bottom = near(pixels[i].y, y1);
        if (!(left || right) || !(top || bottom)) return false;
        if (left && top) topLeft = i;
        if (right && top) topRight = i;
        if (left && bottom) bottomLeft = i;
    }
    if (topLeft < 0 || topRight < 0 || bottomLeft < 0) return false;
    const Point& a = uv[topLeft];
    const Point& b = uv[topRight];
    const Point& c = uv[bottomLeft];
    // u runs along x only and v along y only (a picture turned in its atlas does not).
    if (std::abs(double(c.x) - a.x) * textureW > 1e-3 ||
        std::abs(double(b.y) - a.y) * textureH > 1e-3)
        return false;
    const double du = (double(b.x) - a.x) * textureW / (x1 - x0);
    const double dv = (double(c.y) - a.y) * textureH / (y1 - y0);
    int px0 = std::max(firstPixelFrom(x0), 0), px1 = std::min(firstPixelFrom(x1), targetW);
    int py0 = std::max(firstPixelFrom(y0), 0), py1 = std::min(firstPixelFrom(y1), targetH);
    if (px1 <= px0 || py1 <= py0) return false;
    if ((px1 - px0) * (py1 - py0) < kSmallest) return false;
    out.x = px0;
    out.y = py0;
    out.width = px1 - px0;
    out.height = py1 - py0;
    out.du = du;
    out.dv = dv;
    out.u = double(a.x) * textureW + (px0 + 0.5 - x0) * du;
    out.v = double(a.y) * textureH + (py0 + 0.5 - y0) * dv;
    return true;
}

void ResampledCopies::resample(const unsigned char* rgba, bool premultiplied, int textureW,
                               int textureH, const Placement& p, std::vector<unsigned char>& out) {
    std::vector<Tap> across, down;
    tapsFor(p.u, p.du, p.width, textureW, across);
    tapsFor(p.v, p.dv, p.height, textureH, down);
    // Straight alpha is multiplied before blending, as the upload does, over the texels
    // the copy reads.
    std::vector<unsigned char> multiplied;
    const unsigned char* texels = rgba;
    size_t stride = size_t(textureW) * 4;
    int left = 0, top = 0;
    if (!premultiplied) {
        auto span = [](const std::vector<Tap>& taps, int& lo, int& hi) {
            lo = taps.front().a;
            hi = lo;
            for (const Tap& t : taps) {
                lo = std::min({lo, t.a, t.b});
                hi = std::max({hi, t.a, t.b});
            }
        };
        int right, bottom;
        span(across, left, right);
        span(down, top, bottom);
        int w = right - left + 1, h = bottom - top + 1;
        multiplied.resize(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const unsigned char* from = rgba + size_t(top + y) * stride + size_t(left) * 4;
            unsigned char* to = multiplied.data() + size_t(y) * w * 4;
            for (int x = 0; x < w; ++x, from += 4, to += 4) {
                to[0] = multiplyByAlpha(from[0], from[3]);
                to[1] = multiplyByAlpha(from[1], from[3]);
                to[2] = multiplyByAlpha(from[2], from[3]);
                to[3] = from[3];
            }
        }
        texels = multiplied.data();
        stride = size_t(w) * 4;
    }
    out.resize(size_t(p.width) * p.height * 4);
    unsigned char* to = out.data();
    for (const Tap& row : down) {
        const unsigned char* upper = texels + size_t(row.a - top) * stride;
        const unsigned char* lower = texels + size_t(row.b - top) * stride;
        const int wy = row.weight;
        for (const Tap& col : across) {
            const unsigned char* ua = upper + size_t(col.a - left) * 4;
            const unsigned char* ub = upper + size_t(col.b - left) * 4;
            const unsigned char* la = lower + size_t(col.a - left) * 4;
            const unsigned char* lb = lower + size_t(col.b - left) * 4;
            const int wx = col.weight;
            for (int k = 0; k < 4; ++k) {
                int high = (ua[k] + (((ub[k] - ua[k]) * wx + 128) >> 8)) & 255;
                int low = (la[k] + (((lb[k] - la[k]) * wx + 128) >> 8)) & 255;
                *to++ = static_cast<unsigned char>(high + (((low - high) * wy + 128) >> 8));
            }
        }
    }
}

ResampledCopies::ResampledCopies(std::function<void(Copy)> release)
    : _release(std::move(release)) {}

ResampledCopies::~ResampledCopies() {
    clear();
}

size_t ResampledCopies::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.source;
    for (int64_t part : {int64_t(k.width), int64_t(k.height), k.u, k.du, k.v, k.dv})
        h = (h ^ uint64_t(part)) * 0x100000001b3ull;
    return size_t(h ^ (h >> 29));
}

// Steps and starts are kept to 2^-24 and 2^-10 texels: across a copy's width the places
// it reads then drift by far less than a 256th of a texel, the sampler's own precision.
ResampledCopies::Key ResampledCopies::keyOf(unsigned source, const Placement& p) {
    Key k;
    k.source = source;
    k.width = p.width;
    k.height = p.height;
    k.u = std::llround(p.u * 1024);
    k.v = std::llround(p.v * 1024);
    k.du = std::llround(p.du * double(1 << 24));
    k.dv = std::llround(p.dv * double(1 << 24));
    return k;
}

void ResampledCopies::beginFrame() {
    ++_frame;
    _madeThisFrame = 0;
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        const Entry& e = it->second;
        // A placement asked for once and not again is forgotten at once.
        if (e.lastAsked + (e.copy ? kKeepFrames : 1) < _frame) drop(it);
        it = next;
    }
}

ResampledCopies::Copy ResampledCopies::find(unsigned source, const Placement& placement,
                                            bool& make) {
    make = false;
    Entry& e = _entries[keyOf(source, placement)];
    // Asked for last frame too: the picture stands still.
    const bool standing = e.lastAsked == _frame - 1;
    e.lastAsked = _frame;
    if (e.copy) return e.copy;
    const size_t size = size_t(placement.width) * placement.height;
    const bool fits = _madeThisFrame == 0 || _madeThisFrame + size <= kMakePerFrame;
    make = standing && fits && makeRoom(size);
    return 0;
}

void ResampledCopies::made(unsigned source, const Placement& placement, Copy copy) {
    Entry& e = _entries[keyOf(source, placement)];
    if (e.copy)
        _release(e.copy);
    else
        _pixels += size_t(placement.width) * placement.height;
    e.copy = copy;
    e.lastAsked = _frame;
    _madeThisFrame += size_t(placement.width) * placement.height;
}

bool ResampledCopies::makeRoom(size_t pixels) {
    if (pixels > kMaxPixels) return false;
    // The copies drawn longest ago go first; those drawn this frame stay.
    while (_pixels + pixels > kMaxPixels) {
        auto oldest = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->second.copy && it->second.lastAsked < _frame &&
                (oldest == _entries.end() || it->second.lastAsked < oldest->second.lastAsked))
                oldest = it;
        }
        if (oldest == _entries.end()) return false;
        drop(oldest);
    }
    return true;
}

void ResampledCopies::drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    if (it->second.copy) {
        _pixels -= size_t(it->first.width) * it->first.height;
        _release(it->second.copy);
    }
    _entries.erase(it);
}

void ResampledCopies::forget(unsigned source) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto next = std::next(it);
        if (it->first.source == source) drop(it);
        it = next;
    }
}

void ResampledCopies::clear() {
    while (!_entries.empty()) drop(_entries.begin());
}

size_t ResampledCopies::copies() const {
    return size_t(std::count_if(_entries.begin(), _entries.end(),
                                [](const auto& e) { return e.second.copy != 0; }));
}

}  // namespace fe

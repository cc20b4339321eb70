/*
 * Records a frame's draws and clips as a list of operations, then works out which draws can be
 * dropped, cut into pieces or placed next to others of their batch. The recording calls append to
 * one list; decide() walks it forward to give draws their scissor and stencil, then backward to
 * find what later opaque draws hide, and arrange() lists what remains in drawing order.
 * beginFrame() must come first, since it sizes the grid of cells that the other steps share. Clips
 * still open after decide() stay in force for the operations recorded next, until another
 * beginFrame().
 */
#include "FramePlan.h"

#include "CellCover.h"

#include <algorithm>
#include <cmath>

namespace fe {
namespace {

// Draws narrower or lower than this are neither cut nor taken as covering: too few cells
// to be worth the look.
constexpr float kSmallestCut = 3 * FramePlan::kCell;
// What rasterising costs, in pixels shaded: a cell's area; along a rectangle's width and
// height, the 4 × 4 blocks its diagonal crosses, shaded twice; setting up a rectangle.
constexpr CellCover::Prices kPrices{FramePlan::kCell * FramePlan::kCell, 4.0 * FramePlan::kCell,
                                    192};
// A draw whose cover needs more rectangles than this is drawn whole.
constexpr size_t kMostPieces = 192;
// Cut only what saves a good share of the work.
constexpr double kWorthCutting = 0.9;
// How far back a draw looks for the last draw of its batch.
constexpr size_t kLookBack = 16;

bool near(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

}  // namespace

void FramePlan::beginFrame(int targetWidth, int targetHeight) {
    _targetW = std::max(targetWidth, 0);
    _targetH = std::max(targetHeight, 0);
    // Rounded up, so a strip narrower than a cell at the right or bottom still gets cells of its
    // own.
    _cellsWide = (_targetW + kCell - 1) / kCell;
    _cellsHigh = (_targetH + kCell - 1) / kCell;
    _allRows.resize(size_t(_cellsHigh));
    // One bit for each pixel row of a cell that lies on the target: if only 5 rows are left in the
    // last row of cells, the mask is 31. The masks are 16 bits wide, so a kCell above 16 would
    // lose rows.
    for (int cy = 0; cy < _cellsHigh; ++cy)
        _allRows[size_t(cy)] = uint16_t((1u << std::min(kCell, _targetH - cy * kCell)) - 1);
    _ops.clear();
    _levels.clear();
    _regions.clear();
    _pieces.clear();
    _settled = false;
    _coversTarget = false;
}

// Where an operation's pixels may land.
FramePlan::Bounds FramePlan::reach(const Op& op) const {
    // Triangles carry their bounding box in corners 0 and 3, as addTriangles() stores it; the
    // other two corners are not set there and must not be read.
    const Draw& d = op.draw;
    if (op.kind == OpKind::Triangles)
        return {d.pixels[0].x, d.pixels[0].y, d.pixels[3].x, d.pixels[3].y};
    // Starts inside out, so the first corner taken sets all four sides.
    Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
    auto take = [&](const Point* corners) {
        for (int i = 0; i < 4; ++i) {
            b = {std::min(b.x0, corners[i].x), std::min(b.y0, corners[i].y),
                 std::max(b.x1, corners[i].x), std::max(b.y1, corners[i].y)};
        }
    };
    // A cut draw reaches only as far as its pieces, which can leave room for another draw to move
    // past it.
    if (op.fate == Fate::Parts) {
        for (uint32_t i = 0; i < op.pieceCount; ++i) take(_pieces[op.firstPiece + i].pixels);
    } else {
        take(d.pixels);
    }
    return b;
}

// Gathers draws of the same batch so that they follow each other. A draw joins an earlier group
// only if it overlaps no group it has to pass on the way there. With batches A, B, A as operations
// 0, 1, 2, the order becomes 0, 2, 1 when the last draw is clear of B, and stays 0, 1, 2 when it
// is not.
void FramePlan::arrange() {
    _order.clear();
    _gatheredUsed = 0;
    auto flush = [&] {
        for (size_t g = 0; g < _gatheredUsed; ++g)
            _order.insert(_order.end(), _gathered[g].ops.begin(), _gathered[g].ops.end());
        _gatheredUsed = 0;
    };
    auto overlap = [](const Bounds& a, const Bounds& b) {
        // Strict comparisons: boxes that merely share an edge may change places.
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (size_t i = 0; i < _ops.size(); ++i) {
        const Op& op = _ops[i];
        // A change of clip is a barrier. The groups so far are written out before it, so no draw
        // moves into or out of a clip.
        if (op.kind != OpKind::Draw && op.kind != OpKind::Triangles) {
            flush();
            _order.push_back(uint32_t(i));
            continue;
        }
        if (op.fate == Fate::Nothing) continue;
        const Bounds b = reach(op);
        Gathered* join = nullptr;
        // Walks from the newest group back. The batch is compared before the overlap, because a
        // draw may well lie over its own group: it is appended at the end and so still comes after
        // the others there.
        for (size_t g = _gatheredUsed, looked = 0; g-- > 0 && looked < kLookBack; ++looked) {
            if (_gathered[g].batch == op.draw.batch) {
                join = &_gathered[g];
                break;
            }
            if (overlap(_gathered[g].reach, b)) break;
        }
        if (!join) {
            // Slots past _gatheredUsed are left from earlier use and keep their buffers, so a
            // reused slot has to have its list emptied. The pointer is taken only after the vector
            // has grown, which could move its elements.
            if (_gatheredUsed == _gathered.size()) _gathered.emplace_back();
            join = &_gathered[_gatheredUsed++];
            join->batch = op.draw.batch;
            join->reach = b;
            join->ops.clear();
        }
        // The group is judged by the box around all its draws. That box may include empty space
        // between them, which can prevent a move but never allows a wrong one.
        join->reach = {std::min(join->reach.x0, b.x0), std::min(join->reach.y0, b.y0),
                       std::max(join->reach.x1, b.x1), std::max(join->reach.y1, b.y1)};
        join->ops.push_back(uint32_t(i));
    }
    flush();
}

// Appends an operation. The first one after decide() starts a new list, which is why the results
// of decide() must be used before anything more is recorded. Open levels and their regions are
// left alone. The reference returned holds only until the next push.
FramePlan::Op& FramePlan::push(OpKind kind) {
    if (_settled) {
        _ops.clear();
        _pieces.clear();
        _settled = false;
    }
    _ops.emplace_back();
    _ops.back().kind = kind;
    return _ops.back();
}

void FramePlan::addDraw(const Draw& draw) {
    push(OpKind::Draw).draw = draw;
}

// Keeps only the box around the triangles. Their shape within it is unknown, so they can be
// dropped when hidden and moved in the order, but are neither cut nor counted as hiding anything.
void FramePlan::addTriangles(float x0, float y0, float x1, float y1, uint32_t batch) {
    Op& op = push(OpKind::Triangles);
    op.draw.pixels[0] = {x0, y0};
    op.draw.pixels[3] = {x1, y1};
    op.draw.batch = batch;
}

void FramePlan::pushScissor(int x, int y, int w, int h) {
    Op& op = push(OpKind::PushScissor);
    op.rect[0] = x;
    op.rect[1] = y;
    // Stored as edges, not as a size, so that nested scissors can be intersected by plain minimum
    // and maximum. A negative size becomes an empty rectangle.
    op.rect[2] = x + std::max(w, 0);
    op.rect[3] = y + std::max(h, 0);
}

void FramePlan::pushStencil(bool inverted, float threshold) {
    Op& op = push(OpKind::PushStencil);
    op.inverted = inverted;
    op.threshold = threshold;
}

void FramePlan::beginContent() {
    push(OpKind::BeginContent);
}

void FramePlan::pop() {
    push(OpKind::Pop);
}

// The index is that of the operation, as listed in the order, and must be in range. A null result
// goes with a count of zero, which is the case for draws left whole. The pointer goes stale once
// recording starts again or decide() runs again.
const FramePlan::Piece* FramePlan::pieces(size_t op, size_t& count) const {
    count = _ops[op].pieceCount;
    return count ? &_pieces[_ops[op].firstPiece] : nullptr;
}

// The innermost stencil still open, looking past scissors pushed inside it. The pointer leads into
// _levels, so it must not be used after a level is pushed or popped.
const FramePlan::Level* FramePlan::topStencil() const {
    for (auto it = _levels.rbegin(); it != _levels.rend(); ++it) {
        if (it->stencil) return &*it;
    }
    return nullptr;
}

void FramePlan::decide() {
    // A second call with nothing recorded in between plans an empty list; the old operations are
    // not planned again.
    if (_settled) _ops.clear();
    _settled = true;
    _pieces.clear();
    // Forward: each operation's clips, and where each stencil surely lets content through.
    for (Op& op : _ops) walkForward(op);
    // Backward: what later opaque draws hide, cell by cell.
    _hidden.assign(size_t(_cellsWide) * size_t(_cellsHigh), 0);
    _hiddenCells = 0;
    _anyHidden = false;
    for (auto it = _ops.rbegin(); it != _ops.rend(); ++it) settle(*it);
    // True only if the opaque draws of this list together overwrite all pixel rows of all cells. A
    // target without cells doesn't count as covered.
    _coversTarget = _cellsWide > 0 && _hiddenCells == _hidden.size();
    arrange();
}

void FramePlan::walkForward(Op& op) {
    Level base;
    base.scissor[2] = _targetW;
    base.scissor[3] = _targetH;
    // With no level open, the scissor is the whole target. This is a reference into _levels, so
    // the cases below copy it and finish with it before they push.
    const Level& top = _levels.empty() ? base : _levels.back();
    switch (op.kind) {
        case OpKind::Draw:
        case OpKind::Triangles: {
            std::copy(top.scissor, top.scissor + 4, op.scissor);
            const Level* stencil = topStencil();
            op.shaping = stencil && stencil->shaping;
            // A draw that shapes a stencil is itself limited by the stencil outside it; content is
            // limited by the stencil it was pushed under. The value -1 means no stencil limits it,
            // and -2 that nothing is sure to get through.
            op.region = stencil ? (op.shaping ? stencil->parentRegion : stencil->region) : -1;
            if (op.shaping && op.kind == OpKind::Draw) shape(op, *stencil);
            break;
        }
        case OpKind::PushScissor: {
            Level level = top;
            // The copied level may come from a stencil; with the flag cleared, topStencil() goes
            // on to the real one below. The intersection may turn out empty or inside out, which
            // settle() treats as nothing to draw.
            level.stencil = false;
            level.scissor[0] = std::max(top.scissor[0], op.rect[0]);
            level.scissor[1] = std::max(top.scissor[1], op.rect[1]);
            level.scissor[2] = std::min(top.scissor[2], op.rect[2]);
            level.scissor[3] = std::min(top.scissor[3], op.rect[3]);
            _levels.push_back(level);
            break;
        }
        case OpKind::PushStencil: {
            Level level = top;
            const Level* parent = topStencil();
            level.stencil = true;
            level.shaping = true;
            level.inverted = op.inverted;
            level.threshold = op.threshold;
            // A stencil pushed while its parent is still being shaped lets nothing surely
            // through.
            level.parentRegion = parent ? (parent->shaping ? -2 : parent->region) : -1;
            // Regions are named by index because the list may move as it grows. They outlive the
            // pop of their stencil: the backward walk still needs them for the draws inside.
            level.region = int(_regions.size());
            _regions.emplace_back(size_t(_cellsWide) * size_t(_cellsHigh), 0);
            _levels.push_back(level);
            break;
        }
        case OpKind::BeginContent:
            // Works only when the stencil is the innermost level, so scissors pushed while shaping
            // it have to be popped first.
            if (!_levels.empty() && _levels.back().stencil) _levels.back().shaping = false;
            break;
        case OpKind::Pop:
            // A pop without an open level does nothing.
            if (!_levels.empty()) _levels.pop_back();
            break;
    }
}

// Which texels each column and each row of a draw's cells read, when its picture runs
// straight along the screen's axes (turned by right angles or not): a cell's question is
// then four look-ups. Otherwise each cell works out its own corners.
struct FramePlan::Footprint {
    // The draw, mapping and bounds are held by reference and must outlive the footprint.
    const FramePlan& plan;
    const Draw& d;
    const Mapping& map;
    const Bounds& b;
    int cx0, cy0;
    bool straight = false, turned = false;
    // The plan's buffers, reused draw after draw (one footprint lives at a time).
    std::vector<int>&columnLo, &columnHi, &rowLo, &rowHi;
    static constexpr uint8_t kUnknown = 0xff;
    size_t wide;
    std::vector<uint8_t>& kinds;

    Footprint(const FramePlan& plan, const Draw& d, const Mapping& map, const Bounds& b, int cx0,
              int cy0, int cx1, int cy1)
        : plan(plan),
          d(d),
          map(map),
          b(b),
          cx0(cx0),
          cy0(cy0),
          columnLo(plan._footprint.columnLo),
          columnHi(plan._footprint.columnHi),
          rowLo(plan._footprint.rowLo),
          rowHi(plan._footprint.rowHi),
          wide(size_t(cx1 - cx0 + 1)),
          kinds(plan._footprint.kinds) {
        columnLo.clear();
        columnHi.clear();
        rowLo.clear();
        rowHi.clear();
        // Without coverage the tables stay empty; cell() and rows() both answer before they would
        // read them.
        if (!d.coverage) return;
        kinds.assign(wide * size_t(cy1 - cy0 + 1), kUnknown);
        const float w = float(d.textureWidth), h = float(d.textureHeight);
        const float spanX = b.x1 - b.x0, spanY = b.y1 - b.y0;
        auto flat = [](float per, float span, float size) {
            // The drift over the draw's full length, in texels. A slope of 0.00001 per pixel over
            // 500 pixels of a 256 texel picture drifts 1.28 texels, which is too much; below a
            // hundredth the slope is ignored.
            return std::abs(per) * span * size < 0.01f;
        };
        if (flat(map.perY.x, spanY, w) && flat(map.perX.y, spanX, h)) {
            straight = true;
        } else if (flat(map.perX.x, spanX, w) && flat(map.perY.y, spanY, h)) {
            straight = turned = true;
        }
        if (!straight) return;
        // Along screen x runs the picture's x, or its y when turned.
        const float alongX = turned ? map.perX.y : map.perX.x,
                    startX = turned ? map.uv0.y : map.uv0.x;
        const float alongY = turned ? map.perY.x : map.perY.y,
                    startY = turned ? map.uv0.x : map.uv0.y;
        const float sizeX = turned ? h : w, sizeY = turned ? w : h;
        auto spans = [&](std::vector<int>& los, std::vector<int>& his, int c0, int c1, float e0,
                         float e1, float start, float along, float origin, float size) {
            for (int c = c0; c <= c1; ++c) {
                int lo, hi;
                // Cut to the draw's own edges, so a cell it only partly fills asks just about the
                // texels it really reads.
                span(start, along, origin, std::max(e0, float(c * kCell)),
                     std::min(e1, float((c + 1) * kCell)), size, lo, hi);
                los.push_back(lo);
                his.push_back(hi);
            }
        };
        spans(columnLo, columnHi, cx0, cx1, b.x0, b.x1, startX, alongX, map.origin.x, sizeX);
        spans(rowLo, rowHi, cy0, cy1, b.y0, b.y1, startY, alongY, map.origin.y, sizeY);
        // Four cells at a time first: wide clear or opaque stretches settle in a quarter
        // of the questions.
        const size_t high = size_t(cy1 - cy0 + 1);
        for (size_t r = 0; r < high; r += 2) {
            const size_t r2 = std::min(r + 1, high - 1);
            for (size_t c = 0; c < wide; c += 2) {
                const size_t c2 = std::min(c + 1, wide - 1);
                // A mirrored picture runs backwards, so the second cell may hold the lower texels;
                // hence the minimum and maximum over both. At an odd end the pair is one cell
                // twice.
                const int i0 = std::min(columnLo[c], columnLo[c2]),
                          i1 = std::max(columnHi[c], columnHi[c2]);
                const int j0 = std::min(rowLo[r], rowLo[r2]), j1 = std::max(rowHi[r], rowHi[r2]);
                // When turned, the columns hold the picture's y and the rows its x, so the two
                // ranges change places.
                const AlphaCoverage::Kind kind = turned ? d.coverage->kindOf(j0, i0, j1, i1)
                                                        : d.coverage->kindOf(i0, j0, i1, j1);
                // Mixed for four cells says little about one of them, so they stay unknown and
                // cell() asks again for each.
                if (kind == AlphaCoverage::Kind::Mixed) continue;
                kinds[r * wide + c] = kinds[r * wide + c2] = kinds[r2 * wide + c] =
                    kinds[r2 * wide + c2] = uint8_t(kind);
            }
        }
    }

    // The texels read between screen positions a and b along one axis: smooth sampling
    // reads the two around a point, half a texel off its centre; crisp sampling one of them.
    static void span(float start, float along, float origin, float a, float b, float size, int& lo,
                     int& hi) {
        const float ta = (start + along * (a - origin)) * size;
        const float tb = (start + along * (b - origin)) * size;
        // For a 64 texel picture drawn at its own size from 0, positions 0 to 16 give texels -1 to
        // 16. The -1 is harmless, since kindOf() clamps it to 0. Ordering ta and tb first handles
        // mirrored pictures.
        lo = int(std::floor(std::min(ta, tb) - 0.5f));
        hi = int(std::floor(std::max(ta, tb) - 0.5f)) + 1;
    }

    // Asked once a cell: the answers are kept.
    AlphaCoverage::Kind cell(int cx, int cy) const {
        if (d.opaquePicture) return AlphaCoverage::Kind::Opaque;
        if (!d.coverage) return AlphaCoverage::Kind::Mixed;
        // Indices count from the footprint's first cell, so cx and cy must lie within the range it
        // was made for.
        const size_t c = size_t(cx - cx0), r = size_t(cy - cy0);
        uint8_t& known = kinds[r * wide + c];
        if (known == kUnknown) {
            AlphaCoverage::Kind kind;
            if (!straight) {
                kind = plan.cellKind(d, map, b, cx, cy);
            } else if (turned) {
                kind = d.coverage->kindOf(rowLo[r], columnLo[c], rowHi[r], columnHi[c]);
            } else {
                kind = d.coverage->kindOf(columnLo[c], rowLo[r], columnHi[c], rowHi[r]);
            }
            known = uint8_t(kind);
        }
        return AlphaCoverage::Kind(known);
    }
    // The rows from y0 to y1 of a cell's column.
    AlphaCoverage::Kind rows(int cx, float y0, float y1) const {
        if (d.opaquePicture) return AlphaCoverage::Kind::Opaque;
        if (!d.coverage) return AlphaCoverage::Kind::Mixed;
        if (!straight) {
            return plan.areaKind(d, map, std::max(b.x0, float(cx * kCell)), y0,
                                 std::min(b.x1, float((cx + 1) * kCell)), y1);
        }
        // Works out the texel rows afresh, because the stored ones belong to whole cells. The
        // columns can still come from the table. The answer isn't kept, as it holds for these
        // pixel rows only.
        const float alongY = turned ? map.perY.x : map.perY.y,
                    startY = turned ? map.uv0.x : map.uv0.y;
        int lo, hi;
        span(startY, alongY, map.origin.y, y0, y1, float(turned ? d.textureWidth : d.textureHeight),
             lo, hi);
        const size_t c = size_t(cx - cx0);
        return turned ? d.coverage->kindOf(lo, columnLo[c], hi, columnHi[c])
                      : d.coverage->kindOf(columnLo[c], lo, columnHi[c], hi);
    }
};

// The cells a shaping draw surely raises the stencil in. An inverted stencil lowers what
// it draws, so nothing of it is sure.
void FramePlan::shape(const Op& op, const Level& level) {
    if (level.inverted || level.parentRegion == -2) return;
    const Draw& d = op.draw;
    // A plain colour at or under the threshold raises nothing. With a threshold of 0.5, alpha 127
    // gives 0.498 and is passed over, while 128 gives 0.502 and counts.
    if (!d.textured && d.alpha / 255.f <= level.threshold) return;
    Mapping map;
    Bounds b;
    if (!rectangular(d, map, b)) return;
    std::vector<uint8_t>& region = _regions[size_t(level.region)];
    const std::vector<uint8_t>* parent =
        level.parentRegion >= 0 ? &_regions[size_t(level.parentRegion)] : nullptr;
    // Starts at the first cell wholly inside. The upper end may name a cell the draw only partly
    // fills, which cellInside() then rejects; it is included for the sake of the target's last,
    // narrower cell. With cells of 16 and a target 100 wide, a draw from 10 to 100 tries cells 1
    // to 6, and cell 6, only 4 pixels wide, passes.
    const int cx0 = std::max(0, int(std::ceil(b.x0 / kCell)));
    const int cy0 = std::max(0, int(std::ceil(b.y0 / kCell)));
    const int cx1 = std::min(_cellsWide - 1, int(std::floor(b.x1 / kCell)));
    const int cy1 = std::min(_cellsHigh - 1, int(std::floor(b.y1 / kCell)));
    if (cx1 < cx0 || cy1 < cy0) return;
    if (d.textured && !d.opaquePicture && !d.coverage) return;
    const Footprint footprint(*this, d, map, b, cx0, cy0, cx1, cy1);
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t at = size_t(cy) * size_t(_cellsWide) + size_t(cx);
            // Marks only add up over the draws of a shape. A nested stencil can be sure of a cell
            // only where its parent is sure of it.
            if (region[at] || (parent && !(*parent)[at])) continue;
            if (!cellInside(b, op.scissor, cx, cy)) continue;
            if (d.textured && footprint.cell(cx, cy) != AlphaCoverage::Kind::Opaque) continue;
            region[at] = 1;
        }
    }
}

// Tells whether the four corners form an upright rectangle with one linear mapping to the picture,
// and if so fills in map and b. On false, both are left unset. Corners 1 and 2 are the neighbours
// of corner 0, and corner 3 lies opposite it.
bool FramePlan::rectangular(const Draw& d, Mapping& map, Bounds& b) {
    const Point* p = d.pixels;
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const float e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const float tolerance = 1e-3f;
    const bool straight = (near(e1y, 0, tolerance) && near(e2x, 0, tolerance)) ||
                          (near(e1x, 0, tolerance) && near(e2y, 0, tolerance));
    if (!straight || !near(p[3].x, p[1].x + e2x, tolerance) ||
        !near(p[3].y, p[1].y + e2y, tolerance))
        return false;
    const float det = e1x * e2y - e2x * e1y;
    // A draw of next to no area would mean dividing by almost zero below.
    if (std::abs(det) < 1e-6f) return false;
    const Point* uv = d.uv;
    const Point f1{uv[1].x - uv[0].x, uv[1].y - uv[0].y};
    const Point f2{uv[2].x - uv[0].x, uv[2].y - uv[0].y};
    // Both triangles on one mapping: the picture's corners a parallelogram as well.
    if (!near(uv[3].x, uv[1].x + f2.x, 1e-5f) || !near(uv[3].y, uv[1].y + f2.y, 1e-5f))
        return false;
    map.origin = p[0];
    map.uv0 = uv[0];
    // Solves for the change in uv per pixel that takes both edges to their uv steps. With edges
    // (100, 0) and (0, -50) and steps (1, 0) and (0, 1), det is -5000, perX comes to (0.01, 0) and
    // perY to (0, -0.02).
    map.perX = {(f1.x * e2y - f2.x * e1y) / det, (f1.y * e2y - f2.y * e1y) / det};
    map.perY = {(f2.x * e1x - f1.x * e2x) / det, (f2.y * e1x - f1.y * e2x) / det};
    b.x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    b.x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    b.y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    b.y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    return true;
}

// The cell's part of the target lies wholly inside the draw and its scissors.
bool FramePlan::cellInside(const Bounds& b, const int scissor[4], int cx, int cy) const {
    const int x0 = cx * kCell, y0 = cy * kCell;
    // A cell at the right or bottom edge is trimmed to the target, or a draw that ends exactly
    // there could never contain it.
    const int x1 = std::min(x0 + kCell, _targetW), y1 = std::min(y0 + kCell, _targetH);
    return b.x0 <= float(x0) && b.x1 >= float(x1) && b.y0 <= float(y0) && b.y1 >= float(y1) &&
           scissor[0] <= x0 && scissor[2] >= x1 && scissor[1] <= y0 && scissor[3] >= y1;
}

AlphaCoverage::Kind FramePlan::cellKind(const Draw& d, const Mapping& map, const Bounds& b, int cx,
                                        int cy) const {
    return areaKind(d, map, std::max(b.x0, float(cx * kCell)), std::max(b.y0, float(cy * kCell)),
                    std::min(b.x1, float((cx + 1) * kCell)),
                    std::min(b.y1, float((cy + 1) * kCell)));
}

AlphaCoverage::Kind FramePlan::areaKind(const Draw& d, const Mapping& map, float x0, float y0,
                                        float x1, float y1) const {
    if (d.opaquePicture) return AlphaCoverage::Kind::Opaque;
    if (!d.coverage) return AlphaCoverage::Kind::Mixed;
    float s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
    // The mapping is linear, so the extremes over the area lie at its corners and four points are
    // enough.
    for (Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
        Point uv = map.at(corner.x, corner.y);
        s0 = std::min(s0, uv.x);
        s1 = std::max(s1, uv.x);
        t0 = std::min(t0, uv.y);
        t1 = std::max(t1, uv.y);
    }
    const float w = float(d.textureWidth), h = float(d.textureHeight);
    // Smooth sampling reads the two texels around a point, half a texel off its centre;
    // crisp sampling reads one of them.
    const int i0 = int(std::floor(s0 * w - 0.5f)), i1 = int(std::floor(s1 * w - 0.5f)) + 1;
    const int j0 = int(std::floor(t0 * h - 0.5f)), j1 = int(std::floor(t1 * h - 0.5f)) + 1;
    return d.coverage->kindOf(i0, j0, i1, j1);
}

// Decides one draw's fate from what later draws hide, then adds what it hides itself. The walk is
// backward, so _hidden holds just the draws that come on top of this one.
void FramePlan::settle(Op& op) {
    if (op.kind != OpKind::Draw && op.kind != OpKind::Triangles) return;
    const Draw& d = op.draw;
    Mapping map;
    Bounds b;
    bool rect = false;
    if (op.kind == OpKind::Triangles) {
        b = {d.pixels[0].x, d.pixels[0].y, d.pixels[3].x, d.pixels[3].y};
    } else {
        rect = rectangular(d, map, b);
        if (!rect) {
            // rectangular() sets no bounds when it says no, so the box around the corners is taken
            // here. It may include cells the draw doesn't touch, which can only keep a draw, not
            // lose one.
            b = {std::min({d.pixels[0].x, d.pixels[1].x, d.pixels[2].x, d.pixels[3].x}),
                 std::min({d.pixels[0].y, d.pixels[1].y, d.pixels[2].y, d.pixels[3].y}),
                 std::max({d.pixels[0].x, d.pixels[1].x, d.pixels[2].x, d.pixels[3].x}),
                 std::max({d.pixels[0].y, d.pixels[1].y, d.pixels[2].y, d.pixels[3].y})};
        }
    }
    // The cells the draw may touch within what its scissors let through.
    const int cx0 = std::max({0, int(std::floor(b.x0 / kCell)), op.scissor[0] / kCell});
    const int cy0 = std::max({0, int(std::floor(b.y0 / kCell)), op.scissor[1] / kCell});
    // Taking one off the rounded-up end keeps out a cell the draw merely borders. With cells of
    // 16, a draw from 20 to 48 touches cells 1 and 2, not 3.
    const int cx1 = std::min({_cellsWide - 1, int(std::ceil(b.x1 / kCell)) - 1,
                              (op.scissor[2] + kCell - 1) / kCell - 1});
    const int cy1 = std::min({_cellsHigh - 1, int(std::ceil(b.y1 / kCell)) - 1,
                              (op.scissor[3] + kCell - 1) / kCell - 1});
    if (cx1 < cx0 || cy1 < cy0 || op.scissor[2] <= op.scissor[0] ||
        op.scissor[3] <= op.scissor[1]) {
        op.fate = Fate::Nothing;
        return;
    }
    // Triangles and tilted draws are never big, whatever their size. Those that aren't big leave
    // before hide(), so they can be hidden but hide nothing themselves.
    const bool big = rect && b.x1 - b.x0 >= kSmallestCut && b.y1 - b.y0 >= kSmallestCut;
    if (!big) {
        // Only a draw every touched cell of which is hidden is left out.
        if (!_anyHidden || op.shaping) return;
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) {
                if (!hiddenCell(size_t(cy) * size_t(_cellsWide) + size_t(cx), cy)) return;
            }
        }
        op.fate = Fate::Nothing;
        return;
    }
    // Which cells it still has to draw: not hidden (a stencil's shape never is), not clear.
    const size_t wide = size_t(cx1 - cx0 + 1);
    // A grid of the touched cells only, counted from (cx0, cy0), in the layout that CellCover
    // expects.
    _drawn.assign(wide * size_t(cy1 - cy0 + 1), 1);
    size_t given = 0;
    const bool known = d.textured && (d.coverage || d.opaquePicture);
    Footprint footprint(*this, d, map, b, cx0, cy0, cx1, cy1);
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t at = size_t(cy) * size_t(_cellsWide) + size_t(cx);
            // Hidden comes first, as it spares the look at the picture. A shaping draw may still
            // skip its clear cells.
            bool skip = !op.shaping && hiddenCell(at, cy);
            if (!skip && known && d.coverage)
                skip = footprint.cell(cx, cy) == AlphaCoverage::Kind::Clear;
            if (skip) {
                _drawn[size_t(cy - cy0) * wide + size_t(cx - cx0)] = 0;
                ++given;
            }
        }
    }
    if (given == _drawn.size()) {
        op.fate = Fate::Nothing;
    } else if (given > 0) {
        cut(op, map, b, cx0, cy0, cx1, cy1, _drawn);
    }
    // Must come after the cells above are judged, or the draw would find itself hidden by its own
    // marks. Shaping draws are kept out because they mark the stencil and don't cover what lies
    // beneath.
    if (!op.shaping && d.covers && (!d.textured || known)) hide(op, footprint, cx0, cy0, cx1, cy1);
}

// Marks the pixel rows of cells that an opaque draw surely overwrites: across the cell's
// whole width, where its clips surely let it through and its picture is opaque.
void FramePlan::hide(const Op& op, const Footprint& footprint, int cx0, int cy0, int cx1, int cy1) {
    const Draw& d = op.draw;
    const Bounds& b = footprint.b;
    const std::vector<uint8_t>* region = op.region >= 0 ? &_regions[size_t(op.region)] : nullptr;
    // The rows whose centres lie strictly inside the draw and its scissors.
    const float top = std::max(b.y0, float(op.scissor[1]));
    const float bottom = std::min(b.y1, float(op.scissor[3]));
    for (int cy = cy0; cy <= cy1; ++cy) {
        const int rowTop = cy * kCell;
        const int rows = std::min(kCell, _targetH - rowTop);
        // Row r has its centre at r + 0.5. A top of 10 starts at row 10, but a top of 10.5 passes
        // exactly through that row's centre and starts at 11. In the same way a bottom of 20 or of
        // 20.5 ends with row 19.
        int r0 = std::max(0, int(std::floor(top - 0.5f)) + 1 - rowTop);
        int r1 = std::min(rows, int(std::ceil(bottom - 0.5f)) - rowTop);
        if (r1 <= r0) continue;
        // Bits r0 up to, but not including, r1: for 3 and 8 that is 255 without the lowest 7, or
        // 248. Keeping rows apart lets two draws that meet inside a cell hide it together.
        const uint16_t mask = uint16_t(((1u << r1) - 1) & ~((1u << r0) - 1));
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t at = size_t(cy) * size_t(_cellsWide) + size_t(cx);
            if ((_hidden[at] & mask) == mask || (region && !(*region)[at])) continue;
            const int x0 = cx * kCell, x1 = std::min(x0 + kCell, _targetW);
            // The mask knows rows but not columns, so a cell crossed by the draw's left or right
            // edge, or by a scissor's, can't be marked at all.
            if (b.x0 > float(x0) || b.x1 < float(x1) || op.scissor[0] > x0 || op.scissor[2] < x1)
                continue;
            if (d.textured) {
                const AlphaCoverage::Kind kind =
                    r1 - r0 == kCell ? footprint.cell(cx, cy)
                                     : footprint.rows(cx, float(rowTop + r0), float(rowTop + r1));
                if (kind != AlphaCoverage::Kind::Opaque) continue;
            }
            _hidden[at] |= mask;
            _anyHidden = true;
            // Counted once a cell: a cell already complete was passed over above, since no row of
            // the mask would be new to it.
            if (_hidden[at] == allRows(cy)) ++_hiddenCells;
        }
    }
}

// The draw as a few rectangles over the cells it still draws, if they cost less to
// rasterise than the whole. Inner edges lie on cell lines, outer edges are the draw's own.
void FramePlan::cut(Op& op, const Mapping& map, const Bounds& b, int cx0, int cy0, int cx1, int cy1,
                    const std::vector<uint8_t>& drawn) {
    const int wide = cx1 - cx0 + 1, high = cy1 - cy0 + 1;
    const std::vector<CellCover::Box>& boxes = _cover.cover(drawn, wide, high, kPrices);
    // Returning before the fate is set leaves the draw whole, which is correct, only more work.
    if (boxes.empty() || boxes.size() > kMostPieces) return;
    double price = 0;
    for (const CellCover::Box& box : boxes) price += CellCover::price(box, kPrices);
    // The pieces must cost less than nine tenths of one rectangle over all the touched cells;
    // otherwise cutting isn't worth it.
    if (price >= kWorthCutting * CellCover::price({0, 0, wide - 1, high - 1}, kPrices)) return;
    op.fate = Fate::Parts;
    op.firstPiece = uint32_t(_pieces.size());
    op.pieceCount = uint32_t(boxes.size());
    for (const CellCover::Box& box : boxes) {
        // With cells of 16 and cx0 at 2, an inner box over columns 1 to 3 runs from 48 to 96. The
        // first and last columns use the draw's own edge, even where a scissor or the target set
        // the range of cells; the part beyond is left to the clips.
        const float x0 = box.x0 == 0 ? b.x0 : float((cx0 + box.x0) * kCell);
        const float x1 = box.x1 == wide - 1 ? b.x1 : float((cx0 + box.x1 + 1) * kCell);
        const float y0 = box.y0 == 0 ? b.y0 : float((cy0 + box.y0) * kCell);
        const float y1 = box.y1 == high - 1 ? b.y1 : float((cy0 + box.y1 + 1) * kCell);
        Piece piece;
        // The same corner layout that rectangular() expects: 1 and 2 next to 0, and 3 opposite.
        // The uv come from the whole draw's mapping, so a piece shows the same part of the picture
        // in the same place.
        const Point corners[4] = {{x0, y1}, {x1, y1}, {x0, y0}, {x1, y0}};
        for (int i = 0; i < 4; ++i) {
            piece.pixels[i] = corners[i];
            piece.uv[i] = map.at(corners[i].x, corners[i].y);
        }
        _pieces.push_back(piece);
    }
}

}  // namespace fe

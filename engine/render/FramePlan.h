#pragma once
#include "AlphaCoverage.h"
#include "CellCover.h"
#include "Geometry.h"

#include <cstdint>
#include <vector>

namespace fe {

// A frame's draws known whole before any is drawn, so that what nobody would see is not
// drawn: the parts of a picture that are clear, and whatever an opaque draw later in the
// frame covers. The target is cut in cells of 16 × 16 pixels, lined up with the software
// rasteriser's blocks so that a draw cut along them shades no block twice. A draw that is
// a rectangle on screen gives up the cells it would leave unchanged or that are hidden and
// is drawn as the few rectangles left; any other draw is left out only when every cell it
// touches is hidden. A draw inside clips hides only where its clips surely let it through;
// the draws that shape a stencil are never hidden, as what the stencil clips depends on them.
//
// The renderer adds the frame's operations as they come, calls decide() before drawing any
// (at the frame's end, or earlier when it must), then draws each as its fate says. Clips
// left open by a decide() stay open for the operations after it; nothing decided hides
// anything added after.
class FramePlan {
public:
    static constexpr int kCell = 16;

    // A picture's or a flat colour's four corners (bottom-left, bottom-right, top-left,
    // top-right) in target pixels, y down, with their texture coordinates.
    struct Draw {
        Point pixels[4];
        Point uv[4];
        bool textured = false;
        // What the picture shows where; null when unknown (taken as mixed everywhere)
        // unless the whole picture is opaque.
        const AlphaCoverage* coverage = nullptr;
        bool opaquePicture = false;
        int textureWidth = 0, textureHeight = 0;
        // Normal blending at full opacity: where its pixels are opaque, nothing drawn
        // earlier shows.
        bool covers = false;
        // A flat draw's opacity, which a stencil's threshold may refuse.
        uint8_t alpha = 255;
        // Draws of one batch go out in one draw call when they follow each other.
        uint32_t batch = 0;
    };
    enum class Fate : uint8_t {
        Whole,    // drawn as given
        Parts,    // drawn as the pieces listed
        Nothing,  // left out: it would change no pixel anyone sees
    };
    struct Piece {
        Point pixels[4];
        Point uv[4];
    };

    // A new frame on a target of this size, no clip open.
    void beginFrame(int targetWidth, int targetHeight);

    // The frame's operations in painter's order.
    void addDraw(const Draw& draw);
    // Untextured triangles within these pixel bounds.
    void addTriangles(float x0, float y0, float x1, float y1, uint32_t batch);
    // A scissor over x, y, w, h (pixels, y down).
    void pushScissor(int x, int y, int w, int h);
    // A stencil clip: draws shape it until beginContent(); shaping pixels at or below the
    // threshold count as outside (flat draws whole, pictures by their own alpha).
    void pushStencil(bool inverted, float threshold);
    void beginContent();
    void pop();

    // Settles the operations added since the last call; they are then asked by index,
    // from 0, and the next added starts a new list.
    void decide();
    size_t size() const { return _ops.size(); }
    Fate fate(size_t op) const { return _ops[op].fate; }
    // The pieces of an operation whose fate is Parts.
    const Piece* pieces(size_t op, size_t& count) const;
    // The order to draw the operations in (those whose fate is Nothing left out): a draw
    // moves up to join the last draw of its batch when it overlaps none of the draws it
    // passes, so their order cannot show; nothing moves past a clip's start or end.
    const std::vector<uint32_t>& order() const { return _order; }
    // Every pixel of the target is overwritten by an opaque draw among those decided: a
    // clear beneath them would never show.
    bool coversTarget() const { return _coversTarget; }

private:
    enum class OpKind : uint8_t { Draw, Triangles, PushScissor, PushStencil, BeginContent, Pop };
    struct Op {
        OpKind kind = OpKind::Draw;
        Fate fate = Fate::Whole;
        bool shaping = false;  // shapes a stencil
        int region = -1;       // the stencil clip it draws in; -1: none
        int scissor[4] = {};   // x0, y0, x1, y1: what its scissors let through
        uint32_t firstPiece = 0, pieceCount = 0;
        Draw draw;              // triangles: their bounds in pixels[0] and pixels[3]
        int rect[4] = {};       // a scissor's
        bool inverted = false;  // a stencil's
        float threshold = 0;
    };
    struct Level {
        bool stencil = false;
        bool shaping = false;
        bool inverted = false;
        float threshold = 0;
        int region = -1;        // stencil: its cells that surely let content through
        int parentRegion = -1;  // the stencil clip around it, if any
        int scissor[4] = {};    // what the scissors so far let through
    };
    // Texture coordinates across a rectangle on screen.
    struct Mapping {
        Point origin, uv0, perX, perY;
        Point at(float x, float y) const {
            return {uv0.x + perX.x * (x - origin.x) + perY.x * (y - origin.y),
                    uv0.y + perX.y * (x - origin.x) + perY.y * (y - origin.y)};
        }
    };
    struct Bounds {
        float x0, y0, x1, y1;
    };

    Op& push(OpKind kind);
    void walkForward(Op& op);
    void arrange();
    Bounds reach(const Op& op) const;
    struct Footprint;
    void settle(Op& op);
    void hide(const Op& op, const Footprint& footprint, int cx0, int cy0, int cx1, int cy1);
    void shape(const Op& op, const Level& level);
    // What the texels a cell's pixels read (within the draw) show.
    AlphaCoverage::Kind cellKind(const Draw& draw, const Mapping& map, const Bounds& b, int cx,
                                 int cy) const;
    AlphaCoverage::Kind areaKind(const Draw& draw, const Mapping& map, float x0, float y0, float x1,
                                 float y1) const;
    bool cellInside(const Bounds& b, const int scissor[4], int cx, int cy) const;
    // The bits of a cell's pixel rows on the target, and whether all of them are hidden.
    uint16_t allRows(int cy) const { return _allRows[size_t(cy)]; }
    bool hiddenCell(size_t at, int cy) const { return _hidden[at] == _allRows[size_t(cy)]; }
    void cut(Op& op, const Mapping& map, const Bounds& b, int cx0, int cy0, int cx1, int cy1,
             const std::vector<uint8_t>& drawn);
    const Level* topStencil() const;
    static bool rectangular(const Draw& draw, Mapping& map, Bounds& b);

    int _targetW = 0, _targetH = 0;
    int _cellsWide = 0, _cellsHigh = 0;
    std::vector<Op> _ops;
    std::vector<Level> _levels;
    std::vector<std::vector<uint8_t>> _regions;
    std::vector<Piece> _pieces;
    CellCover _cover;
    struct FootprintBuffers {
        std::vector<int> columnLo, columnHi, rowLo, rowHi;
        std::vector<uint8_t> kinds;
    };
    mutable FootprintBuffers _footprint;
    // The draws of a stretch between clip changes, gathered by batch.
    struct Gathered {
        uint32_t batch;
        Bounds reach;
        std::vector<uint32_t> ops;
    };
    std::vector<Gathered> _gathered;
    size_t _gatheredUsed = 0;
    std::vector<uint32_t> _order;
    // Per cell, a bit for each of its pixel rows that a later opaque draw overwrites.
    std::vector<uint16_t> _hidden;
    std::vector<uint16_t> _allRows;  // per row of cells, the bits of its rows on the target
    std::vector<uint8_t> _drawn;
    size_t _hiddenCells = 0;  // cells all of whose rows are hidden
    bool _anyHidden = false;
    bool _settled = false;  // the list holds decided operations
    bool _coversTarget = false;
};

}  // namespace fe

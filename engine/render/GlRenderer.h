#pragma once
#include "AlphaCoverage.h"
#include "FramePlan.h"
#include "ResampledCopies.h"
#include "ScreenRenderer.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fe {

// Draws straight on OpenGL (3.3 core or ES 2.0): every quad is four vertices in one
// streaming vertex buffer, drawn through one fixed index buffer, so consecutive draws
// with the same texture and blend (a frame of sprites from one atlas) go out as one
// draw call. Colours are premultiplied throughout: pictures with straight alpha are
// multiplied once when uploaded, which also keeps smooth filtering from darkening
// their edges.
//
// Clips use the stencil buffer: inside every open stencil clip the stencil holds the
// number of them, so a nested clip only raises what its parent let through, an alpha
// threshold discards stencil pixels in the shader, an inverted clip raises its
// parent's area and lowers its stencil's, and closing a clip lowers its area again.
// No clip costs a pass over a render target. A frame whose first draw is an opaque
// rectangle covering the whole target is not cleared first.
//
// A frame's draws wait until it ends (or until a picture they use goes, or the pixels
// are read): a FramePlan then leaves out what no one would see, the clear parts of
// pictures and whatever opaque draws later in the frame cover, and they go out in their
// order. A frame that opaque draws cover everywhere is not cleared either.
//
// A smooth picture drawn at another scale than its own and standing still is drawn from
// a copy resampled once to the pixels it covers (ResampledCopies), crisply.
class GlRenderer : public ScreenRenderer {
public:
    // Draws with `context` on `window`; both stay owned by the caller and must outlive
    // this object.
    GlRenderer(SDL_Window* window, SDL_GLContext context);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False (logged) when the context lacks what drawing needs; nothing may be drawn then.
    bool isReady() const { return _ready; }
    bool isGles() const { return _gles; }
    // The driver's own description, such as "4.5 (Core Profile) Mesa 22.3.6".
    const std::string& versionText() const { return _version; }

    void beginFrame() override;
    void drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                  const DrawSource& source) override;
    void drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                       const DrawSource& source) override;
    void pushClip(const ClipInfo& clip) override;
    void beginClippedContent() override;
    void popClip() override;
    void endFrame() override;
    void present() override;
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) override;
    const char* name() const override { return "GlRenderer"; }

    // Places for uploaded textures, alive or free for reuse.
    size_t textureSlots() const { return _slots.size(); }
    // Copies of still pictures resampled to the pixels they cover.
    size_t resampledCopies() const { return _copies.copies(); }

private:
    enum class Blend : uint8_t { Normal, Additive };
    struct GlVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Slot {
        unsigned id = 0;
        bool linear = true;
        bool opaque = false;
        int width = 0, height = 0;
        // Where the picture is clear or opaque; none for small ones.
        std::shared_ptr<const AlphaCoverage> coverage;
    };
    // A draw or clip of the frame, waiting for the plan.
    struct Pending {
        enum class Kind : uint8_t { Quad, Triangles, PushClip, BeginContent, PopClip };
        Kind kind = Kind::Quad;
        Blend blend = Blend::Normal;
        // Quad: its picture (0: flat), corners in pixels, texture coordinates, colour.
        unsigned texture = 0;
        const Texture2D* picture = nullptr;  // alive until the frame's draws go out
        bool smooth = false;
        bool opaquePicture = false;
        int textureW = 0, textureH = 0;
        Point pixels[4], uv[4];
        Color4B color;
        // Triangles: their vertices in _pendingVertices.
        size_t firstVertex = 0, vertexCount = 0;
        ClipInfo clip;
    };
    struct Program {
        unsigned id = 0;
        int scale = -1, threshold = -1;
        int scaledFor[2] = {0, 0};
        float thresholdSet = -2;
    };
    // The pending batch: what its vertices are drawn with.
    struct BatchKey {
        unsigned texture = 0;
        Blend blend = Blend::Normal;
        float threshold = -1;  // shaping a stencil: fragments at or below are discarded
        // Every quad of the batch hides what lies beneath: drawn without blending, so the
        // driver need not read it. Not part of the batch's identity.
        bool opaque = false;
        // Sampled crisply whatever the texture says: quads whose pixel centres all fall on
        // texel centres (drawn at their own size, on whole pixels, straight or turned by
        // right angles), where that shows the same pixels at less cost, and stencil
        // shapes, whose thresholded edge stays hard as the SDL renderer's does. Not part
        // of the batch's identity either.
        bool crisp = false;
        // Some quad of the batch is not plain white at full opacity: the picture is
        // multiplied by the vertex colour. Not part of the identity.
        bool tinted = false;
        bool sameBatch(const BatchKey& o) const {
            return texture == o.texture && blend == o.blend && threshold == o.threshold;
        }
    };
    struct Bounds {
        float x0, y0, x1, y1;  // pixels, y down
    };
    struct ClipLevel {
        ClipInfo info;
        bool shaping = false;
        // Stencil clips: the area whose stencil this clip may have raised, and its
        // parent's.
        Bounds area{}, parent{};
    };

    bool buildPrograms();
    bool makeCurrent();
    // Plans and draws the frame's waiting operations.
    void drawPending();
    void drawQuadNow(const Pending& op, const FramePlan::Piece* pieces, size_t count);
    void drawTrianglesNow(const Vertex* vertices, size_t count, Blend blend);
    void pushClipNow(const ClipInfo& clip);
    void beginClippedContentNow();
    void popClipNow();
    void releaseHandle(uint64_t handle);
    // The copy of the quad's picture resampled to the pixels it covers, or 0.
    unsigned resampledCopy(const Pending& op, const ResampledCopies::Placement& placement);
    void releaseCopy(unsigned copy);
    const Slot* slotFor(const Texture2D* texture);
    void queueQuad(const BatchKey& key, const Point pixels[4], const Point uv[4],
                   const uint8_t color[4]);
    void flush();
    void useProgram(const BatchKey& key);
    void resolveClear();
    bool coverRows(const Point pixels[4]);
    bool clipsSpanTarget() const;
    static bool texelExact(const Point pixels[4], const Point uv[4], int texW, int texH);
    bool scissoredAway() const { return !_scissors.empty() && _scissors.back()[2] <= 0; }
    void applyScissor();
    void applyStencil();
    void stencilPass(const Bounds& area, bool raise, int ref);
    void growShapingArea(const Point* pixels, size_t count);
    static float thresholdOf(const ClipInfo& clip);
    float shapingThreshold() const;
    const ClipLevel* topStencil() const;
    Bounds parentArea() const;

    SDL_Window* _window;
    SDL_GLContext _context;
    bool _ready = false;
    bool _gles = false;
    std::string _version;
    int _maxTextureSize = 0;
    int _targetW = 0, _targetH = 0;

    uint32_t _owner;
    std::vector<Slot> _slots;
    std::vector<size_t> _freeSlots;
    std::vector<unsigned char> _scratch;

    Program _programs[8];  // [textured | discarding << 1 | tinted << 2]
    unsigned _vao = 0, _vertexBuffer = 0, _indexBuffer = 0;
    int _programInUse = -1;
    unsigned _boundTexture = 0;
    int _blendInUse = -1;
    unsigned _crispSampler = 0;  // OpenGL 3.3: crisp sampling whatever the texture says
    bool _crispInUse = false;

    // The frame's clear waits for its first draws: opaque rectangles across the whole
    // width need nothing beneath them, so only the rows they leave are cleared.
    // They wait, held, until the clear goes out beneath them.
    struct HeldQuad {
        BatchKey key;
        Point pixels[4], uv[4];
        uint8_t color[4];
    };
    bool _clearPending = false;
    std::vector<bool> _rowsCovered;
    std::vector<HeldQuad> _held;
    bool _stencilCleared = false;
    int _stencilDepth = 0;
    std::vector<ClipLevel> _clips;
    std::vector<std::array<int, 4>> _scissors;  // x, y, w, h; y down

    BatchKey _batch;
    std::vector<GlVertex> _vertices;

    FramePlan _plan;
    ResampledCopies _copies{[this](unsigned copy) { releaseCopy(copy); }};
    std::vector<unsigned char> _resampled;
    std::vector<Pending> _pending;
    std::vector<Vertex> _pendingVertices;
    // The plan found the frame covered by opaque draws: its clear would never show.
    bool _clearHidden = false;
};

}  // namespace fe

#pragma once
#include "Geometry.h"

#include <string_view>
#include <vector>

namespace fe {

class Node;
class Texture2D;

// How a draw mixes with what lies beneath it.
struct BlendFunc {
    enum class Mode { Normal, Additive };
    Mode mode = Mode::Normal;
    // The source colours are already multiplied by their alpha (PVR and premultiplied PNGs).
    bool premultiplied = false;
    constexpr bool operator==(const BlendFunc&) const = default;
};

// One textured rectangle in world points. Corners run bottom-left, bottom-right,
// top-left, top-right; texture coordinates are normalised, v grows downward.
struct Quad {
    Point corners[4];
    Point texCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Color4B color;

    // The rectangle (0, 0, w, h) of a node's space carried to the world.
    static Quad fromRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) {
        Quad q;
        q.corners[0] = nodeToWorld.apply(Point(rect.getMinX(), rect.getMinY()));
        q.corners[1] = nodeToWorld.apply(Point(rect.getMaxX(), rect.getMinY()));
        q.corners[2] = nodeToWorld.apply(Point(rect.getMinX(), rect.getMaxY()));
        q.corners[3] = nodeToWorld.apply(Point(rect.getMaxX(), rect.getMaxY()));
        q.color = color;
        return q;
    }
};

struct Vertex {
    Point position;
    Color4B color;
    Point texCoord;
};

// Who asked for a draw: the node (for the recording and for diagnostics) and the name of
// what it shows (texture file, sprite frame, text).
struct DrawSource {
    const Node* node = nullptr;
    std::string_view textureName;
    std::string_view frameName;
    std::string_view text;
};

// A clip that lasts from pushClip() to its popClip(). A scissor clips to a rectangle;
// a stencil clips to what is drawn between pushClip() and beginClippedContent().
struct ClipInfo {
    enum class Kind { Scissor, Stencil };
    Kind kind = Kind::Scissor;
    const Node* node = nullptr;
    // The clip area (scissor) or the stencil's outline (stencil), in world points.
    Point corners[4];
    // Stencil pixels with alpha above the threshold count; 1 keeps every drawn pixel.
    float alphaThreshold = 1;
    bool inverted = false;
};

// The drawing interface the scene graph talks to. One frame is beginFrame(), the visit's
// draws in painter's order, endFrame().
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    // A null texture draws a flat coloured rectangle.
    virtual void drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                          const DrawSource& source) = 0;
    // Untextured triangles, three vertices each.
    virtual void drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                               const DrawSource& source) = 0;
    // Stencil clips: draws after pushClip() shape the stencil until beginClippedContent();
    // draws after it are clipped until the matching popClip(). Scissor clips need no
    // beginClippedContent() call.
    virtual void pushClip(const ClipInfo& clip) = 0;
    virtual void beginClippedContent() = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;

    // Whether draws become pixels. Nodes that must make a picture first (text) skip that
    // work for renderers that only record.
    virtual bool paintsPixels() const { return false; }
    // Drawable pixels per design point, so such pictures can be made sharp.
    virtual float pixelsPerPoint() const { return 1; }

    // The part of the world on screen; draws wholly outside it are skipped by the visit.
    void setViewRect(const Rect& view) { _viewRect = view; }
    const Rect& getViewRect() const { return _viewRect; }

private:
    Rect _viewRect{0, 0, 640, 1136};
};

}  // namespace fe

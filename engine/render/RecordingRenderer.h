#pragma once
#include "Renderer.h"

#include <string>
#include <vector>

namespace fe {

// A clip as the recording saw it.
struct ClipRecord {
    ClipInfo::Kind kind = ClipInfo::Kind::Scissor;
    std::string className;
    Point corners[4];
    float alphaThreshold = 1;
    bool inverted = false;
    // Class names of the draws that shaped the stencil, in order.
    std::vector<std::string> stencilDraws;
};

// One draw as it would reach the screen.
struct DrawRecord {
    enum class Kind { Quad, Triangles };
    Kind kind = Kind::Quad;
    const Node* node = nullptr;
    std::string className;
    std::string textureName;
    std::string frameName;
    std::string text;
    bool textured = false;
    // Quads: bottom-left, bottom-right, top-left, top-right, in world points.
    Point corners[4];
    Point texCoords[4];
    // Colour with the displayed opacity in alpha.
    Color4B color;
    // Triangles: every vertex in world points.
    std::vector<Vertex> vertices;
    BlendFunc blend;
    // The clips in force, outermost first.
    std::vector<ClipRecord> clips;

    // The axis-aligned bounds of the corners (or vertices).
    Rect bounds() const;
};

// The headless renderer: keeps the last frame's draws for tests and the scene dump.
class RecordingRenderer : public Renderer {
public:
    void beginFrame() override;
    void drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                  const DrawSource& source) override;
    void drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                       const DrawSource& source) override;
    void pushClip(const ClipInfo& clip) override;
    void beginClippedContent() override;
    void popClip() override;
    void endFrame() override;

    // The draws of the last finished frame (or of the frame in progress).
    const std::vector<DrawRecord>& draws() const { return _finished ? _last : _current; }
    // Draws by a node class name, in order.
    std::vector<const DrawRecord*> drawsOf(const std::string& className) const;
    size_t frameCount() const { return _frames; }
    // Unbalanced clip calls seen so far (a programming error somewhere in a visit).
    int clipErrors() const { return _clipErrors; }

private:
    DrawRecord& newRecord(DrawRecord::Kind kind, const BlendFunc& blend, const DrawSource& source);

    std::vector<DrawRecord> _current, _last;
    std::vector<ClipRecord> _clips;
    // Per open clip: still shaping its stencil?
    std::vector<bool> _shaping;
    bool _finished = false;
    size_t _frames = 0;
    int _clipErrors = 0;
};

}  // namespace fe

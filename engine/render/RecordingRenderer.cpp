/*
 * Keeps a frame's draws as records instead of painting them. Draws between beginFrame and endFrame
 * gather in _current, each with a copy of the clips open at that moment, and endFrame moves them
 * to _last. Two stacks, _clips and _shaping, grow and shrink together, so the top of one describes
 * the top of the other. Unbalanced clip calls are counted in _clipErrors and logged, and the
 * stacks are then left in a usable state.
 */
#include "RecordingRenderer.h"

#include "Log.h"
#include "Node.h"
#include "Texture2D.h"

#include <algorithm>
#include <limits>

namespace fe {

Rect DrawRecord::bounds() const {
    // The limits start inverted so that the first point replaces both; corners spanning (2, 3) to
    // (6, 8) give Rect(2, 3, 4, 5).
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    auto take = [&](Point p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    if (kind == Kind::Quad)
        for (const Point& p : corners) take(p);
    else
        for (const Vertex& v : vertices) take(v.position);
    // Without a single vertex the limits stay inverted, and the result is an empty Rect.
    if (minX > maxX) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void RecordingRenderer::beginFrame() {
    _current.clear();
    _finished = false;
    // Catches clips pushed after the last endFrame, or left by a frame that never reached it.
    // However many are open, they count as one error.
    if (!_clips.empty()) {
        ++_clipErrors;
        log("RecordingRenderer: %zu clips left open at frame start", _clips.size());
        _clips.clear();
        _shaping.clear();
    }
}

DrawRecord& RecordingRenderer::newRecord(DrawRecord::Kind kind, const BlendFunc& blend,
                                         const DrawSource& source) {
    DrawRecord& r = _current.emplace_back();
    r.kind = kind;
    r.node = source.node;
    r.className = source.node ? source.node->getClassName() : std::string();
    r.textureName = source.textureName;
    r.frameName = source.frameName;
    r.text = source.text;
    r.blend = blend;
    // A copy, so later pushes and pops leave this record's clips as they were when it was drawn.
    r.clips = _clips;
    return r;
}

void RecordingRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                                 const DrawSource& source) {
    // While the innermost clip's stencil is being shaped, a draw is part of the shape: only its
    // class name is noted, on the clip, and no record is made.
    if (!_shaping.empty() && _shaping.back()) {
        _clips.back().stencilDraws.push_back(source.node ? source.node->getClassName() : "");
        return;
    }
    DrawRecord& r = newRecord(DrawRecord::Kind::Quad, blend, source);
    r.textured = texture != nullptr;
    // The path stands in only when the source gave no texture name.
    if (r.textureName.empty() && texture) r.textureName = texture->getPath();
    std::copy(std::begin(quad.corners), std::end(quad.corners), r.corners);
    std::copy(std::begin(quad.texCoords), std::end(quad.texCoords), r.texCoords);
    r.color = quad.color;
}

void RecordingRenderer::drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                                      const DrawSource& source) {
    if (!_shaping.empty() && _shaping.back()) {
        _clips.back().stencilDraws.push_back(source.node ? source.node->getClassName() : "");
        return;
    }
    DrawRecord& r = newRecord(DrawRecord::Kind::Triangles, blend, source);
    r.vertices = vertices;
    // The first vertex's colour stands for the whole record; the others remain in vertices.
    if (!vertices.empty()) r.color = vertices.front().color;
}

void RecordingRenderer::pushClip(const ClipInfo& clip) {
    ClipRecord& c = _clips.emplace_back();
    c.kind = clip.kind;
    c.className = clip.node ? clip.node->getClassName() : std::string();
    std::copy(std::begin(clip.corners), std::end(clip.corners), c.corners);
    c.alphaThreshold = clip.alphaThreshold;
    c.inverted = clip.inverted;
    // Only a stencil clip has a shape to draw first; other kinds take content at once.
    _shaping.push_back(clip.kind == ClipInfo::Kind::Stencil);
}

void RecordingRenderer::beginClippedContent() {
    if (_shaping.empty()) {
        ++_clipErrors;
        log("RecordingRenderer: clipped content begun with no clip open");
        return;
    }
    // From here draws become records again. For a clip that is not a stencil this changes nothing.
    _shaping.back() = false;
}

void RecordingRenderer::popClip() {
    if (_clips.empty()) {
        ++_clipErrors;
        log("RecordingRenderer: popClip with no clip open");
        return;
    }
    _clips.pop_back();
    _shaping.pop_back();
}

void RecordingRenderer::endFrame() {
    if (!_clips.empty()) {
        ++_clipErrors;
        log("RecordingRenderer: %zu clips left open at frame end", _clips.size());
        _clips.clear();
        _shaping.clear();
    }
    // After the swap _current holds the frame before, which is dropped.
    _last.swap(_current);
    _current.clear();
    _finished = true;
    ++_frames;
}

std::vector<const DrawRecord*> RecordingRenderer::drawsOf(const std::string& className) const {
    std::vector<const DrawRecord*> out;
    // The pointers lead into the list draws() gives, so they must not outlive its records.
    for (const DrawRecord& r : draws())
        if (r.className == className) out.push_back(&r);
    return out;
}

}  // namespace fe

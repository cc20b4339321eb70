/*
 * Forwards drawing calls to the wrapped renderer and brackets each frame with one outer scissor
 * clip. beginFrame pushes that clip and endFrame pops it, so the scene's own pushClip and popClip
 * calls must balance in between.
 */
#include "LetterboxRenderer.h"

#include <algorithm>

namespace fe {

LetterboxRenderer::LetterboxRenderer(std::unique_ptr<Renderer> inner) : _inner(std::move(inner)) {}

void LetterboxRenderer::setDesignSize(const Size& size) {
    // The clip is built in beginFrame, so a new size shows from the next frame on.
    _design = size;
}

void LetterboxRenderer::beginFrame() {
    _inner->beginFrame();
    ClipInfo frame;
    frame.kind = ClipInfo::Kind::Scissor;
    const Quad q = Quad::fromRect(AffineTransform::identity(), Rect(Point(), _design), Color4B());
    std::copy(std::begin(q.corners), std::end(q.corners), frame.corners);
    _inner->pushClip(frame);
}

void LetterboxRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                                 const DrawSource& source) {
    _inner->drawQuad(texture, quad, blend, source);
}

void LetterboxRenderer::drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                                      const DrawSource& source) {
    _inner->drawTriangles(vertices, blend, source);
}

void LetterboxRenderer::pushClip(const ClipInfo& clip) {
    _inner->pushClip(clip);
}

void LetterboxRenderer::beginClippedContent() {
    _inner->beginClippedContent();
}

void LetterboxRenderer::popClip() {
    _inner->popClip();
}

void LetterboxRenderer::endFrame() {
    // The frame's own clip comes off while the inner renderer's frame is still open.
    _inner->popClip();
    _inner->endFrame();
}

}  // namespace fe

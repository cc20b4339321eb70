#pragma once
#include "Renderer.h"

#include <memory>

namespace fe {

// Keeps every draw of a frame inside the design area, so whatever the scene holds beyond
// its edges (a cloud drifting in, a wide background) never shows in the bars of a
// letterboxed window. It passes each call on to the renderer it holds, inside one
// scissor clip of the design area.
class LetterboxRenderer : public Renderer {
public:
    explicit LetterboxRenderer(std::unique_ptr<Renderer> inner);

    Renderer& inner() const { return *_inner; }
    // The design area, in design points (0, 0 at the bottom-left).
    void setDesignSize(const Size& size);

    void beginFrame() override;
    void drawQuad(const Texture2D* texture, const Quad& quad, const BlendFunc& blend,
                  const DrawSource& source) override;
    void drawTriangles(const std::vector<Vertex>& vertices, const BlendFunc& blend,
                       const DrawSource& source) override;
    void pushClip(const ClipInfo& clip) override;
    void beginClippedContent() override;
    void popClip() override;
    void endFrame() override;
    bool paintsPixels() const override { return _inner->paintsPixels(); }
    float pixelsPerPoint() const override { return _inner->pixelsPerPoint(); }

private:
    std::unique_ptr<Renderer> _inner;
    Size _design{640, 1136};
};

}  // namespace fe

#pragma once
#include "Renderer.h"

#include <cstddef>
#include <vector>

namespace fe {

// A renderer whose draws become the pixels of a window (or, headless, of an offscreen
// surface): the part the window layer and the pixel tests talk to, whichever way the
// pixels are made.
class ScreenRenderer : public Renderer {
public:
    // Where design points land in the drawable's pixels (y flips there).
    void setDesignToPixels(const AffineTransform& transform) { _toPixels = transform; }
    void setClearColor(Color4B color) { _clearColor = color; }
    // Headless frames are never presented, and nothing else holds the driver back: Mesa
    // would queue every frame not yet drawn (about 100 KB each) without end. On, each
    // frame waits until it is drawn.
    void setFinishEachFrame(bool on) { _finishEachFrame = on; }

    bool paintsPixels() const override { return true; }
    float pixelsPerPoint() const override;

    // Shows the finished frame.
    virtual void present() = 0;
    // The finished frame's pixels, RGBA, row 0 at the top. Call after endFrame() and
    // before present().
    virtual bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) = 0;
    // "GlRenderer" or "SdlRenderer", for the log.
    virtual const char* name() const = 0;

    struct Stats {
        size_t quads = 0;      // quads that reached the GPU
        size_t culled = 0;     // quads dropped outside the target
        size_t drawCalls = 0;  // batches handed to the driver
        size_t clears = 0;     // whole-target colour clears
        size_t hidden = 0;     // quads left out: later opaque draws cover them, or clear
        size_t trimmed = 0;    // quads drawn as the parts of them that show
        size_t resampled = 0;  // quads drawn from copies resampled to their pixels
    };
    const Stats& stats() const { return _stats; }

protected:
    // The quad's corners in target pixels; false when it lies wholly outside the
    // target (counted as culled).
    bool cornersInPixels(const Quad& quad, Point pixels[4], int targetW, int targetH);
    // The pixel rectangle (x, y, w, h, y down) a clip's corners span, rounded.
    void clipRectInPixels(const ClipInfo& clip, int rect[4]) const;

    AffineTransform _toPixels;
    Color4B _clearColor{0, 0, 0, 255};
    bool _finishEachFrame = false;
    Stats _stats;
};

}  // namespace fe

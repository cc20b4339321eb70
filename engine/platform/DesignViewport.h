#pragma once
#include "Geometry.h"

namespace fe {

// Maps the design area (640 points wide, y up) onto a drawable of pixels (y down).
// The design height follows the drawable's aspect ratio when it is fixed; a later
// resize keeps the design size and scales uniformly so the picture fills the drawable
// without borders and without distortion (the overhanging side is cropped, centred).
class DesignViewport {
public:
    static constexpr float kDesignWidth = 640;

    // Fixes the design size from the first drawable size.
    void setup(int pixelWidth, int pixelHeight);
    // Keeps the design size; recomputes scale and offset.
    void resize(int pixelWidth, int pixelHeight);

    const Size& designSize() const { return _design; }
    float scale() const { return _scale; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }

    // Design point (y up) to drawable pixel (y down), and back.
    Point toPixels(Point design) const;
    Point toDesign(Point pixel) const;
    // The transform from design space to pixel space, for the renderer.
    AffineTransform designToPixels() const;

private:
    Size _design{kDesignWidth, kDesignWidth * 16 / 9};
    int _pixelWidth = 0, _pixelHeight = 0;
    float _scale = 1, _offsetX = 0, _offsetY = 0;
};

}  // namespace fe

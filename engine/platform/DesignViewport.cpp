/*
 * Fits a fixed design area into whatever drawable it is given. Setup picks the design height from
 * the window's shape and hands over to resize, which alone derives scale and offsets; the
 * conversions read only those, so setup must come before them.
 */
#include "DesignViewport.h"

#include <algorithm>
#include <cmath>

namespace fe {

void DesignViewport::setup(int pixelWidth, int pixelHeight) {
    setup(pixelWidth, pixelHeight, pixelWidth, pixelHeight);
}

void DesignViewport::setup(int shapeWidth, int shapeHeight, int pixelWidth, int pixelHeight) {
    float ratio =
        static_cast<float>(std::max(shapeHeight, 1)) / static_cast<float>(std::max(shapeWidth, 1));
    // A 1600 by 900 window has ratio 0.5625, raised to 4/3, so the design is 640 by 853.3 and the
    // scale the smaller of 2.5 and about 1.055.
    ratio = std::clamp(ratio, kWidestShape, kTallestShape);
    _design = Size{kDesignWidth, kDesignWidth * ratio};
    resize(pixelWidth, pixelHeight);
}

void DesignViewport::resize(int pixelWidth, int pixelHeight) {
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
    float sx = static_cast<float>(_pixelWidth) / _design.width;
    float sy = static_cast<float>(_pixelHeight) / _design.height;
    _scale = std::min(sx, sy);
    // Whole pixels: the picture's edges and its bars stay crisp.
    _offsetX = std::round((static_cast<float>(_pixelWidth) - _design.width * _scale) / 2);
    _offsetY = std::round((static_cast<float>(_pixelHeight) - _design.height * _scale) / 2);
}

Rect DesignViewport::pictureInPixels() const {
    return {_offsetX, _offsetY, _design.width * _scale, _design.height * _scale};
}

AffineTransform DesignViewport::designToPixels() const {
    // x' = s x + ox ; y' = (H - y) s + oy
    return {_scale, 0, 0, -_scale, _offsetX, _design.height * _scale + _offsetY};
}

Point DesignViewport::toPixels(Point design) const {
    return designToPixels().apply(design);
}

Point DesignViewport::toDesign(Point pixel) const {
    // Undoes designToPixels by hand, so a change to either formula needs the same change in the
    // other.
    return {(pixel.x - _offsetX) / _scale, _design.height - (pixel.y - _offsetY) / _scale};
}

}  // namespace fe

#include "DesignViewport.h"

#include <algorithm>

namespace fe {

void DesignViewport::setup(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    float ratio = static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth);
    _design = Size{kDesignWidth, kDesignWidth * ratio};
    resize(pixelWidth, pixelHeight);
}

void DesignViewport::resize(int pixelWidth, int pixelHeight) {
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
    float sx = static_cast<float>(_pixelWidth) / _design.width;
    float sy = static_cast<float>(_pixelHeight) / _design.height;
    _scale = std::max(sx, sy);
    _offsetX = (static_cast<float>(_pixelWidth) - _design.width * _scale) / 2;
    _offsetY = (static_cast<float>(_pixelHeight) - _design.height * _scale) / 2;
}

AffineTransform DesignViewport::designToPixels() const {
    // x' = s x + ox ; y' = (H - y) s + oy
    return {_scale, 0, 0, -_scale, _offsetX, _design.height * _scale + _offsetY};
}

Point DesignViewport::toPixels(Point design) const {
    return designToPixels().apply(design);
}

Point DesignViewport::toDesign(Point pixel) const {
    return {(pixel.x - _offsetX) / _scale, _design.height - (pixel.y - _offsetY) / _scale};
}

}  // namespace fe

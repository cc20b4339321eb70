#pragma once
#include "Geometry.h"

namespace fe {

// Maps the design area (640 points wide, y up) onto a drawable of pixels (y down).
// The design height follows the shape of the window the game starts in, kept between
// a tablet's and a tall phone's so a wide window still gets a portrait game; a later
// resize (or fullscreen) keeps the design size and scales it uniformly to the largest
// picture that fits, centred, with bars on the two sides that are left over: nothing is
// stretched and nothing of the game is cut off.
class DesignViewport {
public:
    static constexpr float kDesignWidth = 640;
    // Height over width of the design area, at most and at least.
    static constexpr float kTallestShape = 2.2f;
    static constexpr float kWidestShape = 4.0f / 3.0f;

    // Fixes the design size from the first drawable size.
    void setup(int pixelWidth, int pixelHeight);
    // Fixes the design size from a window's shape (any unit), then fits the drawable.
    void setup(int shapeWidth, int shapeHeight, int pixelWidth, int pixelHeight);
    // Keeps the design size; recomputes scale and offset.
    void resize(int pixelWidth, int pixelHeight);

    const Size& designSize() const { return _design; }
    float scale() const { return _scale; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    // Where the design area lies in the drawable: x, y (from the top-left), width and
    // height in pixels; the rest are the bars.
    Rect pictureInPixels() const;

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

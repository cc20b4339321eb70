/*
 * Carries quad corners, clip corners and the drawing scale through the one _toPixels transform, so
 * draws, culling and clips agree in target pixels.
 */
#include "ScreenRenderer.h"

#include <algorithm>
#include <cmath>

namespace fe {

// The root of the area scale: 0.7 across and -0.7 down give |-0.49| and so 0.7, whichever way y
// runs.
float ScreenRenderer::pixelsPerPoint() const {
    return std::sqrt(std::abs(_toPixels.a * _toPixels.d - _toPixels.b * _toPixels.c));
}

bool ScreenRenderer::cornersInPixels(const Quad& quad, Point pixels[4], int targetW, int targetH) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Point p = _toPixels.apply(quad.corners[i]);
        pixels[i] = p;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The tests are strict, so a quad that just touches an edge stays.
    if (maxX < 0 || maxY < 0 || minX > float(targetW) || minY > float(targetH)) {
        ++_stats.culled;
        return false;
    }
    return true;
}

void ScreenRenderer::clipRectInPixels(const ClipInfo& clip, int rect[4]) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Point& corner : clip.corners) {
        Point p = _toPixels.apply(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, width 11, so neighbouring
    // clips meet.
    rect[0] = static_cast<int>(std::lround(minX));
    rect[1] = static_cast<int>(std::lround(minY));
    rect[2] = static_cast<int>(std::lround(maxX)) - rect[0];
    rect[3] = static_cast<int>(std::lround(maxY)) - rect[1];
}

}  // namespace fe

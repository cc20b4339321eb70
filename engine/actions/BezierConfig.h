#pragma once
#include "Geometry.h"

namespace fe {

// A cubic curve from the node's position when the action starts: two control points
// and the end point (absolute for BezierTo, offsets from the start for BezierBy).
struct BezierConfig {
    Point controlPoint1;
    Point controlPoint2;
    Point endPosition;
};

}  // namespace fe

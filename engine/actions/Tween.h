#pragma once
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace fe {

// Interpolation for the actions. At t == 1 the end value comes back exactly, so a move
// ends on its target and not on start + (end - start), which floats can miss by a bit.
inline float tween(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}
inline Point tween(Point from, Point to, float t) {
    return {tween(from.x, to.x, t), tween(from.y, to.y, t)};
}
// Eases may overshoot past 0 or 255; the channel stays in range.
inline unsigned char tweenByte(float from, float to, float t) {
    float v = std::clamp(tween(from, to, t), 0.0f, 255.0f);
    return static_cast<unsigned char>(std::lround(v));
}
inline Color3B tween(Color3B from, Color3B to, float t) {
    return {tweenByte(from.r, to.r, t), tweenByte(from.g, to.g, t), tweenByte(from.b, to.b, t)};
}

}  // namespace fe

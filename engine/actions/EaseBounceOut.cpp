/*
 * Maps time through four parabolas that meet at the value 1. Since k is w squared, the first
 * reaches 1 at t = 1 / w.
 */
#include "EaseBounceOut.h"

#include "Log.h"

namespace fe {

ActionEase* EaseBounceOut::reverse() const {
    log("EaseBounceOut has no reverse");
    return nullptr;
}

float EaseBounceOut::ease(float t) const {
    constexpr float k = 7.5625f, w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        // Centres the parabola on its low point, 0.75; at t = 2 / w it is back at 0.25 + 0.75 = 1.
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}

}  // namespace fe

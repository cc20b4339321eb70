/*
 * Joins a back-in and a back-out cubic, each squeezed into half the time and half the range.
 */
#include "EaseBackInOut.h"

namespace fe {

ActionEase* EaseBackInOut::reverse() const {
    return EaseBackInOut::create(_inner->reverse());
}

float EaseBackInOut::ease(float t) const {
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    // At the middle t becomes -1 here, and the result is -1 / 2 + 1 = 0.5.
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

}  // namespace fe

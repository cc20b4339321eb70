/*
 * The second half mirrors the first, so reverse() keeps the rate. With rate 2, t = 0.25 gives
 * 0.125.
 */
#include "EaseInOut.h"

#include <cmath>

namespace fe {

ActionEase* EaseInOut::reverse() const {
    return EaseInOut::create(_inner->reverse(), _rate);
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, _rate);
    return 1 - 0.5f * std::pow(2 - t, _rate);
}

}  // namespace fe

/*
 * Shapes time with a cubic that gives 0 at t = 0 and 1 at t = 1 for any s.
 */
#include "EaseBackIn.h"

#include "EaseBackOut.h"

namespace fe {

ActionEase* EaseBackIn::reverse() const {
    return EaseBackOut::create(_inner->reverse());
}

float EaseBackIn::ease(float t) const {
    const float s = kBackOvershoot;
    return t * t * ((s + 1) * t - s);
}

}  // namespace fe

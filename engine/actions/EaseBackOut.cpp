/*
 * The curve of EaseBackIn turned end for end: 1 minus its value at 1 - t.
 */
#include "EaseBackOut.h"

#include "EaseBackIn.h"

namespace fe {

ActionEase* EaseBackOut::reverse() const {
    return EaseBackIn::create(_inner->reverse());
}

float EaseBackOut::ease(float t) const {
    const float s = kBackOvershoot;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

}  // namespace fe

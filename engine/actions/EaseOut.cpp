/*
 * Raises time to one over the rate: with rate 2, t = 0.25 gives 0.5.
 */
#include "EaseOut.h"

#include <cmath>

namespace fe {

ActionEase* EaseOut::reverse() const {
    return EaseOut::create(_inner->reverse(), 1 / _rate);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / _rate);
}

}  // namespace fe

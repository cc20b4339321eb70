/*
 * Raises time to the rate: with rate 2, t = 0.5 gives 0.25.
 */
#include "EaseIn.h"

#include <cmath>

namespace fe {

ActionEase* EaseIn::reverse() const {
    return EaseIn::create(_inner->reverse(), 1 / _rate);
}

float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

}  // namespace fe

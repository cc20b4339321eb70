/*
 * The curve is symmetric about t = 0.5, so reversing it only needs the inner action reversed.
 */
#include "EaseSineInOut.h"

#include <cmath>
#include <numbers>

namespace fe {

ActionEase* EaseSineInOut::reverse() const {
    return EaseSineInOut::create(_inner->reverse());
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

}  // namespace fe

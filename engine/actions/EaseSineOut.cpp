/*
 * Eases out on a sine, with t = 0.5 giving about 0.71; reversing swaps in the sine ease-in.
 */
#include "EaseSineOut.h"

#include "EaseSineIn.h"

#include <cmath>
#include <numbers>

namespace fe {

ActionEase* EaseSineOut::reverse() const {
    return EaseSineIn::create(_inner->reverse());
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

}  // namespace fe

/*
 * Eases in on a cosine, with t = 0.5 giving about 0.29; reversing swaps in the sine ease-out.
 */
#include "EaseSineIn.h"

#include "EaseSineOut.h"

#include <cmath>
#include <numbers>

namespace fe {

ActionEase* EaseSineIn::reverse() const {
    return EaseSineOut::create(_inner->reverse());
}

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

}  // namespace fe

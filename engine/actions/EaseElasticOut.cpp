/*
 * Adds a sine swing, shrinking as 2 to the power of -10t, to the end value 1.
 */
#include "EaseElasticOut.h"

#include "Log.h"

#include <cmath>
#include <numbers>

namespace fe {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* a = new EaseElasticOut();
    // ease() divides by the period, so zero or less falls back to the default.
    a->_period = period > 0 ? period : 0.3f;
    if (a->initWithAction(action)) return autoreleased(a);
    delete a;
    return nullptr;
}

EaseElasticOut* EaseElasticOut::clone() const {
    return EaseElasticOut::create(_inner->clone(), _period);
}

ActionEase* EaseElasticOut::reverse() const {
    log("EaseElasticOut has no reverse");
    return nullptr;
}

float EaseElasticOut::ease(float t) const {
    // A quarter period makes the sine -1 at t = 0, so the curve starts at 0. At t = 1 the swing
    // left is at most about 0.001.
    const float shift = _period / 4;
    return std::pow(2.0f, -10 * t) *
               std::sin((t - shift) * 2 * std::numbers::pi_v<float> / _period) +
           1;
}

}  // namespace fe

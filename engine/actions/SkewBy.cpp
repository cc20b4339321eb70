/*
 * Sets up the inherited skew tween with two angles to add, using Goal::Add. The reverse negates
 * both, so 10 and -5 become -10 and 5.
 */
#include "SkewBy.h"

namespace fe {

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    auto* a = new SkewBy();
    a->initWithAxes(duration, {deltaX, deltaY}, Goal::Add);
    return autoreleased(a);
}

SkewBy* SkewBy::clone() const {
    return SkewBy::create(_duration, _value.x, _value.y);
}

SkewBy* SkewBy::reverse() const {
    return SkewBy::create(_duration, -_value.x, -_value.y);
}

}  // namespace fe

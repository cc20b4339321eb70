/*
 * Multiplies a node's scale by giving the ScaleTo tween its factors with Goal::Multiply. The
 * reverse takes reciprocals, so 2 and 0.5 become 0.5 and 2.
 */
#include "ScaleBy.h"

#include "Log.h"

namespace fe {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithAxes(duration, {factorX, factorY}, Goal::Multiply);
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _value.x, _value.y);
}

ScaleBy* ScaleBy::reverse() const {
    // A 0 on either axis refuses the whole reverse, which avoids dividing by 0 below.
    if (_value.x == 0 || _value.y == 0) {
        log("ScaleBy with a factor of 0 has no reverse");
        return nullptr;
    }
    return ScaleBy::create(_duration, 1 / _value.x, 1 / _value.y);
}

}  // namespace fe

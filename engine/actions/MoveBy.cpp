/*
 * Sets up the inherited position tween with an offset and Goal::Add. The reverse negates the
 * offset, so (3, -2) becomes (-3, 2).
 */
#include "MoveBy.h"

namespace fe {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = new MoveBy();
    a->initWithAxes(duration, delta, Goal::Add);
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _value);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_value);
}

}  // namespace fe

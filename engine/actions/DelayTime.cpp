/*
 * An interval action with a duration and no effect of its own; reversed, it is the same wait.
 */
#include "DelayTime.h"

namespace fe {

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

}  // namespace fe

/*
 * Tweens a node's skew by connecting the AxisTween base to it, with the x and y angles packed into
 * one Point. Goal::To marks the given angles as the ones to end at.
 */
#include "SkewTo.h"

#include "Log.h"
#include "Node.h"

namespace fe {

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* a = new SkewTo();
    a->initWithAxes(duration, {skewX, skewY}, Goal::To);
    return autoreleased(a);
}

SkewTo* SkewTo::clone() const {
    return SkewTo::create(_duration, _value.x, _value.y);
}

SkewTo* SkewTo::reverse() const {
    log("SkewTo has no reverse");
    return nullptr;
}

// SkewBy inherits this and writeAxes, so both actions work on the same two properties.
Point SkewTo::readAxes(const Node& node) const {
    return {node.getSkewX(), node.getSkewY()};
}

void SkewTo::writeAxes(Node& node, Point value) const {
    node.setSkewX(value.x);
    node.setSkewY(value.y);
}

}  // namespace fe

/*
 * Tweens a node's scale by connecting the AxisTween base to it, with the x and y scales packed
 * into one Point. Goal::To marks the given values as the scale to end at.
 */
#include "ScaleTo.h"

#include "Log.h"
#include "Node.h"

namespace fe {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithAxes(duration, {scaleX, scaleY}, Goal::To);
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _value.x, _value.y);
}

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo has no reverse");
    return nullptr;
}

// ScaleBy inherits this and writeAxes, so both actions work on the same two properties.
Point ScaleTo::readAxes(const Node& node) const {
    return {node.getScaleX(), node.getScaleY()};
}

void ScaleTo::writeAxes(Node& node, Point value) const {
    node.setScaleX(value.x);
    node.setScaleY(value.y);
}

}  // namespace fe

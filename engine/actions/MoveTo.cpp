/*
 * Tweens a node's position: readAxes and writeAxes connect the AxisTween base to the node, and
 * Goal::To marks the value as a place to reach.
 */
#include "MoveTo.h"

#include "Log.h"
#include "Node.h"

namespace fe {

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = new MoveTo();
    a->initWithAxes(duration, position, Goal::To);
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _value);
}

MoveTo* MoveTo::reverse() const {
    log("MoveTo has no reverse");
    return nullptr;
}

// MoveBy inherits this and writeAxes, so a change here alters moves by an offset too.
Point MoveTo::readAxes(const Node& node) const {
    return node.getPosition();
}

void MoveTo::writeAxes(Node& node, Point value) const {
    node.setPosition(value);
}

}  // namespace fe

/*
 * Reuses the curve evaluation of BezierBy with points that are already absolute.
 */
#include "BezierTo.h"

#include "Log.h"
#include "Node.h"

namespace fe {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->initWithConfig(duration, config);
    return autoreleased(a);
}

BezierTo* BezierTo::clone() const {
    return BezierTo::create(_duration, _config);
}

BezierTo* BezierTo::reverse() const {
    log("BezierTo has no reverse");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    // Skips BezierBy's own start, which would add the node's position to the configured points.
    // Only _p0 comes from the node.
    ActionInterval::startWithTarget(target);
    _p0 = target->getPosition();
    _p1 = _config.controlPoint1;
    _p2 = _config.controlPoint2;
    _p3 = _config.endPosition;
}

}  // namespace fe

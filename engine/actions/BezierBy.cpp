/*
 * Moves a node along a cubic curve, each axis worked out separately. startWithTarget() turns the
 * offsets into the absolute points _p0 to _p3, and update() reads only those, so a subclass can
 * fill them in another way and keep update().
 */
#include "BezierBy.h"

#include "Node.h"

namespace fe {

namespace {

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithConfig(duration, config);
    return autoreleased(a);
}

bool BezierBy::initWithConfig(float duration, const BezierConfig& config) {
    initWithDuration(duration);
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return BezierBy::create(_duration, _config);
}

BezierBy* BezierBy::reverse() const {
    // Seen from the end point the start lies at -end, and the control points swap.
    const Point& e = _config.endPosition;
    // Control points (1, 2) and (3, 2) with end (4, 0) become (-1, 2) and (-3, 2) with end (-4,
    // 0).
    return BezierBy::create(_duration, {_config.controlPoint2 - e, _config.controlPoint1 - e, -e});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _p0 = target->getPosition();
    _p1 = _p0 + _config.controlPoint1;
    _p2 = _p0 + _config.controlPoint2;
    _p3 = _p0 + _config.endPosition;
}

void BezierBy::update(float t) {
    if (!_target) return;
    if (t == 1.0f) {
        _target->setPosition(_p3);
        return;
    }
    _target->setPosition(
        {cubic(_p0.x, _p1.x, _p2.x, _p3.x, t), cubic(_p0.y, _p1.y, _p2.y, _p3.y, t)});
}

}  // namespace fe

/*
 * Turns a node to an absolute angle: startWithTarget works out the shorter signed turn from the
 * present rotation, and update adds the share t of it.
 */
#include "RotateTo.h"

#include "Log.h"
#include "Node.h"

#include <cmath>

namespace fe {

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = new RotateTo();
    a->initWithAngle(duration, angle);
    return autoreleased(a);
}

bool RotateTo::initWithAngle(float duration, float angle) {
    initWithDuration(duration);
    _angle = angle;
    return true;
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _angle);
}

RotateTo* RotateTo::reverse() const {
    log("RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getRotation();
    // fmod keeps the sign and stays within 360 either way, so one correction is enough: from 350
    // to 10 it gives -340, which becomes +20.
    float diff = std::fmod(_angle - _from, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    _diff = diff;
    _end = _angle;
}

void RotateTo::update(float t) {
    // At t = 1 the goal itself is set, as _from + _diff would give 370 in that example.
    if (_target) _target->setRotation(t == 1.0f ? _end : _from + _diff * t);
}

}  // namespace fe

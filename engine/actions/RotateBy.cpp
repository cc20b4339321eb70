/*
 * Turns a node by a relative angle through RotateTo's update. Only the start differs: the angle is
 * taken as it stands, so 720 makes two full turns.
 */
#include "RotateBy.h"

#include "Node.h"

namespace fe {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* a = new RotateBy();
    a->initWithAngle(duration, deltaAngle);
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _angle);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_angle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getRotation();
    _diff = _angle;
    // Not wrapped: from 350 by 20 this is 370, not 10.
    _end = _from + _angle;
}

}  // namespace fe

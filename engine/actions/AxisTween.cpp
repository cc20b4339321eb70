/*
 * Moves a pair of node values from what readAxes() gives at the start to an end worked out once
 * from the goal, and writes each step through writeAxes().
 */
#include "AxisTween.h"

#include "Tween.h"

namespace fe {

bool AxisTween::initWithAxes(float duration, Point value, Goal goal) {
    initWithDuration(duration);
    _value = value;
    _goal = goal;
    return true;
}

void AxisTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so a second Add run goes on from where the node then stands.
    _from = readAxes(*target);
    switch (_goal) {
        case Goal::To:
            _to = _value;
            break;
        case Goal::Add:
            _to = _from + _value;
            break;
        case Goal::Multiply:
            _to = {_from.x * _value.x, _from.y * _value.y};
            break;
    }
}

void AxisTween::update(float t) {
    if (_target) writeAxes(*_target, tween(_from, _to, t));
}

}  // namespace fe

/*
 * Turns frame times into the normalised time that update receives.
 */
#include "ActionInterval.h"

namespace fe {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _done = false;
}

float ActionInterval::step(float dt) {
    if (_done) return dt;
    if (dt < 0) dt = 0;
    _elapsed += dt;
    // With a duration of 0.5 s, 0.49 s elapsed and dt 0.02, this shows update(1) and returns about
    // 0.01. A zero duration ends here too, so the division below never meets it.
    if (_elapsed + kActionTimeEpsilon >= _duration) {
        float left = static_cast<float>(_elapsed - _duration);
        _elapsed = _duration;
        _done = true;
        update(1);
        return left > 0 ? left : 0;
    }
    update(static_cast<float>(_elapsed / _duration));
    return 0;
}

}  // namespace fe

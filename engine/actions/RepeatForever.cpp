/*
 * Plays an inner action round after round: step starts it, feeds it the frame time and gives what
 * is left to the next round within the same call. isDone is always false, so no amount of stepping
 * finishes it.
 */
#include "RepeatForever.h"

#include "ActionInterval.h"
#include "Log.h"

namespace fe {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* a = new RepeatForever();
    if (a->initWithAction(action)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _rounds = 0;
    _innerRunning = false;
}

void RepeatForever::stop() {
    if (_innerRunning) {
        // Cleared first, so that a nested stop() finds no round to stop again.
        _innerRunning = false;
        _inner->stop();
    }
    Action::stop();
}

void RepeatForever::forgetTarget() {
    Action::forgetTarget();
    _inner->forgetTarget();
}

float RepeatForever::step(float dt) {
    if (dt < 0) dt = 0;
    // With an inner action of 0.5 seconds and dt = 1.2, two rounds end in this call and the third
    // is left 0.2 seconds in.
    for (;;) {
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        const unsigned run = _run;
        dt = _inner->step(dt);
        if (_run != run || !_target || !_inner->isDone()) return 0;
        _innerRunning = false;
        _inner->stop();
        ++_rounds;
        // A round of no length uses no time, so without this exit the loop would never end; the
        // rest of the frame is dropped.
        if (_inner->getDuration() <= kActionTimeEpsilon) return 0;
    }
}

}  // namespace fe

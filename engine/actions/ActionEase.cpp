/*
 * Passes start, stop and forgetTarget on to the inner action but drives it through update alone,
 * so this action's own clock decides when both end.
 */
#include "ActionEase.h"

#include "Log.h"

namespace fe {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Ease: no action to ease");
        return false;
    }
    _inner = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::forgetTarget() {
    ActionInterval::forgetTarget();
    _inner->forgetTarget();
}

void ActionEase::update(float t) {
    if (!_target) return;
    // The ends skip the curve, so rounding in ease() can't shift the final state.
    _inner->update(t <= 0 || t >= 1 ? t : ease(t));
}

}  // namespace fe

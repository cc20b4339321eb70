/*
 * Fires update(1) on the first step after a start; later steps only pass dt on.
 */
#include "ActionInstant.h"

namespace fe {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

float ActionInstant::step(float dt) {
    if (_done) return dt > 0 ? dt : 0;
    _done = true;
    update(1);
    return dt > 0 ? dt : 0;
}

}  // namespace fe

/*
 * Sets the target and run number on start; stop clears only _target.
 */
#include "Action.h"

namespace fe {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    ++_run;
}

void Action::stop() {
    _target = nullptr;
}

}  // namespace fe

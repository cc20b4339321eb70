/*
 * Flips a node's visibility in update(). A flip undoes itself, so reverse() builds the same kind
 * of action as clone().
 */
#include "ToggleVisibility.h"

#include "Node.h"

namespace fe {

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return ToggleVisibility::create();
}

ActionInstant* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

// t is not read: each call flips, so a second call would cancel the first.
void ToggleVisibility::update(float t) {
    if (_target) _target->setVisible(!_target->isVisible());
}

}  // namespace fe

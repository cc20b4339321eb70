/*
 * Makes a node visible on update, whatever t is. The reverse is a Hide, even for a node that was
 * visible beforehand.
 */
#include "Show.h"

#include "Hide.h"
#include "Node.h"

namespace fe {

Show* Show::create() {
    return autoreleased(new Show());
}

Show* Show::clone() const {
    return Show::create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float t) {
    if (_target) _target->setVisible(true);
}

}  // namespace fe

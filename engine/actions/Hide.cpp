/*
 * Makes a node invisible on update, whatever t is. The reverse is a Show, even for a node that was
 * hidden beforehand.
 */
#include "Hide.h"

#include "Node.h"
#include "Show.h"

namespace fe {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

Hide* Hide::clone() const {
    return Hide::create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float t) {
    if (_target) _target->setVisible(false);
}

}  // namespace fe

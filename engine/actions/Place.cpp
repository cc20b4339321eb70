/*
 * Sets a node's position in one go on update, ignoring t. The position is held by value, and
 * clones are built from it.
 */
#include "Place.h"

#include "Log.h"
#include "Node.h"

namespace fe {

Place* Place::create(const Point& position) {
    auto* a = new Place();
    a->_position = position;
    return autoreleased(a);
}

Place* Place::clone() const {
    return Place::create(_position);
}

Place* Place::reverse() const {
    log("Place has no reverse");
    return nullptr;
}

void Place::update(float t) {
    if (_target) _target->setPosition(_position);
}

}  // namespace fe

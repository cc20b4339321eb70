/*
 * Fades a node by blending, on each update, between the opacity read at the start and the one
 * given at creation.
 */
#include "FadeTo.h"

#include "Log.h"
#include "Node.h"
#include "Tween.h"

namespace fe {

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = new FadeTo();
    a->initWithOpacity(duration, opacity);
    return autoreleased(a);
}

bool FadeTo::initWithOpacity(float duration, unsigned char opacity) {
    initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    // Copies only the goal; the opacity to fade from is read when the copy starts.
    return FadeTo::create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a second run fades from what the node shows by
    // then.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(tweenByte(_fromOpacity, _toOpacity, t));
}

}  // namespace fe

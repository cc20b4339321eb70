/*
 * Blends a node's colour towards a fixed one. startWithTarget() has to run before update(), since
 * it reads the colour the blend starts from.
 */
#include "TintTo.h"

#include "Log.h"
#include "Node.h"
#include "Tween.h"

namespace fe {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithColor(duration, color);
    return autoreleased(a);
}

bool TintTo::initWithColor(float duration, const Color3B& color) {
    initWithDuration(duration);
    _toColor = color;
    return true;
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _toColor);
}

TintTo* TintTo::reverse() const {
    log("TintTo has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromColor = target->getColor();
}

// Channels round to the nearest whole number: from 0 to 255, t = 0.5 gives 127.5, stored as 128.
void TintTo::update(float t) {
    if (_target) _target->setColor(tween(_fromColor, _toColor, t));
}

}  // namespace fe

/*
 * Shifts a node's colour by signed amounts over time. startWithTarget() saves the starting
 * channels, and update() works each frame out from those and not from the last frame, so rounding
 * does not build up.
 */
#include "TintBy.h"

#include "Node.h"
#include "Tween.h"

namespace fe {

TintBy* TintBy::create(float duration, short deltaR, short deltaG, short deltaB) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->_dr = deltaR;
    a->_dg = deltaG;
    a->_db = deltaB;
    return autoreleased(a);
}

TintBy* TintBy::clone() const {
    return TintBy::create(_duration, _dr, _dg, _db);
}

TintBy* TintBy::reverse() const {
    // Negating a short gives an int, so the cast narrows it back.
    return TintBy::create(_duration, static_cast<short>(-_dr), static_cast<short>(-_dg),
                          static_cast<short>(-_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B& c = target->getColor();
    _fromR = c.r;
    _fromG = c.g;
    _fromB = c.b;
}

// The end value may leave the byte range; tweenByte() clamps the result. From 200 with a delta of
// 100, t = 0.5 gives 250 and t = 1 gives 255.
void TintBy::update(float t) {
    if (!_target) return;
    _target->setColor({tweenByte(_fromR, _fromR + _dr, t), tweenByte(_fromG, _fromG + _dg, t),
                       tweenByte(_fromB, _fromB + _db, t)});
}

}  // namespace fe

/*
 * Swings the kite one degree out and back around its lower right corner forever; the four
 * one-second turns add up to zero, so the angle never drifts.
 */
#include "Kite.h"

#include "Actions.h"

void Kite::onEnter() {
    BaseGarnish::onEnter();
    if (_started) return;
    _started = true;
    setAnchorPoint(fe::Point(1, 0));
    auto swing = [](float degrees, bool out) -> fe::FiniteTimeAction* {
        fe::ActionInterval* turn = fe::RotateBy::create(1.0f, degrees);
        if (out) return fe::EaseOut::create(turn, 2.0f);
        return fe::EaseIn::create(turn, 2.0f);
    };
    runAction(fe::RepeatForever::create(fe::Sequence::create(
        {swing(-1, true), swing(1, false), swing(1, true), swing(-1, false)})));
}

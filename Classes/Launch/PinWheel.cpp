/*
 * Repeats a cycle of three full turns in 7.8 seconds; _started keeps a second onEnter from adding
 * another spin.
 */
#include "PinWheel.h"

#include "Actions.h"

void PinWheel::onEnter() {
    BaseGarnish::onEnter();
    if (_started) return;
    _started = true;
    auto threeTurns = [] { return fe::Repeat::create(fe::RotateBy::create(1.3f, -180), 3); };
    runAction(fe::RepeatForever::create(fe::Sequence::create(
        {fe::EaseOut::create(threeTurns(), 1.2f), fe::EaseIn::create(threeTurns(), 1.5f)})));
}

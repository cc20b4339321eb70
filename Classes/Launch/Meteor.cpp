/*
 * Sends a meteor down a random diagonal and reports its end through the stored callback. Position,
 * speed and callback should be set before randomDestination, which reads the first two at once.
 */
#include "Meteor.h"

#include "Actions.h"
#include "Log.h"
#include "Random.h"

#include <algorithm>

namespace {
constexpr float kFadeInSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.3f;
// A fall of a points covers a × √2 (rounded) along its diagonal.
constexpr float kDiagonal = 1.41f;
}  // namespace

void Meteor::setCallback(fe::Ref* target, fe::SEL_CallFuncN selector) {
    _target = target;
    _selector = selector;
}

void Meteor::randomDestination() {
    const float fall = static_cast<float>(fe::random32() % 300 + 600);
    const fe::Point from = getPosition();
    const bool toTheRight = fe::random32() & 1;
    setFlipX(toTheRight);
    // From (500, 1000) a fall of 700 to the right ends at (1200, 300); at speed 350 it lasts 700 ×
    // 1.41 / 350 = 2.82 seconds.
    _destination = fe::Point(toTheRight ? from.x + fall : from.x - fall, from.y - fall);
    setOpacity(0);
    if (_speed <= 0) {
        fe::log("Meteor: a speed of %g cannot fall; it falls at 1 point a second", _speed);
        _speed = 1;
    }
    const float duration = fall * kDiagonal / _speed;
    // A fall shorter than both fades gets no pause; the callback then waits for the fades, 0.7
    // seconds in all.
    const float shown = std::max(0.0f, duration - kFadeInSeconds - kFadeOutSeconds);
    runAction(fe::Sequence::create(
        {fe::Spawn::create({fe::MoveTo::create(duration, _destination),
                            fe::Sequence::create(
                                {fe::EaseOut::create(fe::FadeIn::create(kFadeInSeconds), 2.0f),
                                 fe::DelayTime::create(shown),
                                 fe::EaseIn::create(fe::FadeOut::create(kFadeOutSeconds), 2.0f)})}),
         fe::CallFunc::create(this, &Meteor::meteorActionDidFinished)}));
}

void Meteor::meteorActionDidFinished() {
    if (_target && _selector) (_target->*_selector)(this);
}

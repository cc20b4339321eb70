/*
 * Builds the timed motions that popup code chains into its own sequences; nothing here runs an
 * action or keeps state.
 */
#include "PopupActions.h"

#include "Actions.h"

namespace popupactions {

fe::ActionInterval* easedIn(fe::ActionInterval* action, float rate) {
    return fe::EaseIn::create(action, rate);
}

fe::ActionInterval* easedOut(fe::ActionInterval* action, float rate) {
    return fe::EaseOut::create(action, rate);
}

fe::ActionInterval* moveAndScaleTo(float seconds, fe::Point to, float scaleX, float scaleY) {
    return fe::Spawn::create(fe::MoveTo::create(seconds, to),
                             fe::ScaleTo::create(seconds, scaleX, scaleY));
}

}  // namespace popupactions

fe::ActionInterval* ContentShakeAction(fe::Point p, float delay) {
    constexpr float kStepSeconds = 2.0f / 30;
    // Both moves have absolute targets, so the panel ends exactly at p wherever it was: for p =
    // (240, 160) it goes to y 157, then 160.
    return fe::Sequence::create({
        fe::DelayTime::create(delay),
        fe::MoveTo::create(kStepSeconds, p - fe::Point(0, 3)),
        fe::MoveTo::create(kStepSeconds, p),
    });
}

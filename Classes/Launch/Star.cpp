/*
 * Rolls the dice once a second and runs one fade at a time.
 */
#include "Star.h"

#include "Actions.h"
#include "Random.h"

void Star::start() {
    schedule(&Star::checkFade, 1.0f);
}

void Star::checkFade(float) {
    // 50 in 1024 is about 5 percent, so an idle star waits some 20 seconds on average.
    if (_twinkling || (fe::random32() & 1023) >= kTwinkleOdds) return;
    _twinkling = true;
    runAction(fe::Sequence::create({fe::EaseOut::create(fe::FadeOut::create(kFadeSeconds), 2.0f),
                                    fe::EaseIn::create(fe::FadeIn::create(kFadeSeconds), 2.0f),
                                    fe::CallFunc::create(this, &Star::fadeDidFinished)}));
}

void Star::fadeDidFinished() {
    _twinkling = false;
}

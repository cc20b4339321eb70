#include "FlashSprite.h"

#include "Random.h"

namespace {
constexpr float kFlashInterval = 2.0f;
}

void FlashSprite::startFlashEffect() {
    // Restarting replaces the running timer, so a gem uncovered twice sparkles at one pace.
    unschedule(&FlashSprite::flashTick);
    schedule(&FlashSprite::flashTick, kFlashInterval);
}

void FlashSprite::flashTick(float) {
    unsigned r = fe::random32() & 1023u;
    if (r < static_cast<unsigned>(_flashChance)) sparkle();
}

void FlashSprite::sparkle() {}

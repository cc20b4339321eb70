/*
 * Runs a repeating timer that draws a random number on each tick and, when it is low enough,
 * places a one-particle effect over the sprite.
 */
#include "FlashSprite.h"

#include "ParticleSystemQuad.h"
#include "Random.h"

#include <climits>

namespace {
constexpr float kFlashInterval = 2.0f;
}

void FlashSprite::startFlashEffect() {
    // Restarting replaces the running timer, so a gem uncovered twice sparkles at one pace.
    unschedule(&FlashSprite::flashTick);
    schedule(&FlashSprite::flashTick, kFlashInterval);
}

void FlashSprite::flashTick(float) {
    // The low ten bits give 0 to 1023. With a chance of 50 about one tick in 20 sparkles, or
    // roughly once in 41 seconds.
    unsigned r = fe::random32() & 1023u;
    if (r < static_cast<unsigned>(_flashChance)) sparkle();
}

void FlashSprite::sparkle() {
    fe::Node* parent = getParent();
    if (!parent) return;
    fe::ParticleSystemQuad* flash = fe::ParticleSystemQuad::create("particle/flash.plist");
    if (!flash) return;
    flash->setAutoRemoveOnFinish(true);
    flash->setScale(0.6f);
    flash->setDuration(0.1f);
    flash->setEmissionRate(60);
    flash->setTotalParticles(1);
    flash->setAnchorPoint(getAnchorPoint());
    flash->setPosition(getPosition());
    // The effect joins the parent, not the sprite, since the position copied above is in the
    // parent's coordinates.
    parent->addChild(flash, INT_MAX);
}

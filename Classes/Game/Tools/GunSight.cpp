/*
 * Plays the laser's aiming mark once and then detaches it from its parent. init builds a layer the
 * size of the centre picture with the corners at rest around it; appearAndSelfRemove resets the
 * parts and starts a separate action on each. The centre's action lasts longest and ends in
 * appearDidFinished, so whoever adds the sight to a parent needs no timer to remove it.
 */
#include "GunSight.h"

#include "Actions.h"
#include "CornerAction.h"
#include "FrameSprite.h"

namespace {

// Corners stand this far from the middle, start a little farther out and spring apart.
constexpr float kRest = 38;
constexpr float kStart = 48;
constexpr float kApart = 68;

constexpr float kPop = 1.0f / 8;
constexpr float kSettle = 1.0f / 12;
constexpr float kHold = 0.375f;
constexpr float kBurst = 1.0f / 6;

// The corner picture is drawn as the top-left corner; the others are it turned.
float cornerRotation(GunSight::Corner which) {
    // Positive angles turn clockwise, so 90 carries the top-left picture to the top right.
    switch (which) {
        case GunSight::CornerBottomLeft:
            return -90;
        case GunSight::CornerTopLeft:
            return 0;
        case GunSight::CornerBottomRight:
            return 180;
        case GunSight::CornerTopRight:
            return 90;
    }
    return 0;
}

}  // namespace

GunSight* GunSight::create() {
    auto* sight = new GunSight();
    if (sight->init()) return fe::autoreleased(sight);
    sight->release();
    return nullptr;
}

fe::Point GunSight::cornerDirection(Corner which) {
    const bool left = which == CornerBottomLeft || which == CornerTopLeft;
    const bool top = which == CornerTopLeft || which == CornerTopRight;
    return fe::Point(left ? -1.0f : 1.0f, top ? 1.0f : -1.0f);
}

fe::Point GunSight::middle() const {
    const fe::Size size = getContentSize();
    return fe::Point(size.width / 2, size.height / 2);
}

bool GunSight::init() {
    if (!fe::Layer::init()) return false;
    // A layer otherwise ignores its anchor when placed; with this off, a caller's centre anchor
    // puts the middle of the sight on the target.
    setIgnoreAnchorPointForPosition(false);
    for (int i = 0; i < 4; ++i) _corners[i] = createFrameSprite("gunsight-corner.png");
    _centre = createFrameSprite("gunsight-center.png");
    setContentSize(_centre->getContentSize());
    _centre->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _centre->setPosition(middle());
    addChild(_centre);
    for (int i = 0; i < 4; ++i) {
        const auto which = static_cast<Corner>(i);
        _corners[i]->setAnchorPoint(fe::Point(0.5f, 0.5f));
        _corners[i]->setRotation(cornerRotation(which));
        // The distance counts along each axis: the top-left corner rests at (-38, 38) from the
        // middle.
        _corners[i]->setPosition(middle() + cornerDirection(which) * kRest);
        addChild(_corners[i]);
    }
    return true;
}

void GunSight::appearAndSelfRemove() {
    for (int i = 0; i < 4; ++i) {
        const fe::Point d = cornerDirection(static_cast<Corner>(i));
        _corners[i]->stopAllActions();
        _corners[i]->setPosition(middle() + d * kStart);
        _corners[i]->setOpacity(0);
        _corners[i]->runAction(CornerAction(middle() + d * kRest, middle() + d * kApart));
    }
    _centre->stopAllActions();
    _centre->setScale(0);
    // The centre runs 3 + 2 + 9 + 4 = 18 frames of 1/24 s, or 0.75 s, and the corners 16, so they
    // have faded before the last step takes the whole sight away.
    _centre->runAction(fe::Sequence::create(
        fe::ScaleTo::create(kPop, 1.2f), fe::ScaleTo::create(kSettle, 1.0f),
        fe::DelayTime::create(kHold),
        fe::Spawn::create(fe::ScaleTo::create(kBurst, 3.4f), fe::FadeOut::create(kBurst)),
        fe::CallFuncN::create(this, &GunSight::appearDidFinished)));
}

void GunSight::appearDidFinished(fe::Node*) {
    removeFromParent();
}

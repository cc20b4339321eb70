/*
 * Switches a target star between its dark and bright frames, attaches or detaches one reusable
 * sparkle, and supplies the pulsing action that an animated lighting plays.
 */
#include "ScoreStar.h"

#include "Actions.h"
#include "ImageHelper.h"
#include "ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

namespace {
struct FlashPlace {
    fe::Point position, variance;
};
// The sparkle spreads wider around the bigger stars of the higher targets.
constexpr FlashPlace kFlashPlaces[] = {
    {{20, 34}, {14, 14}},
    {{26, 34}, {18, 18}},
    {{32, 38}, {22, 22}},
};
}  // namespace

ScoreStar* ScoreStar::create() {
    auto* star = new ScoreStar();
    if (!star->init()) {
        delete star;
        return nullptr;
    }
    return fe::autoreleased(star);
}

void ScoreStar::setHighlight(bool on, bool animated) {
    if (on == _highlighted) return;
    _highlighted = on;
    setSpriteFrame(ImageHelper::scoreStarImageName(_targetIndex + 1, on));
    if (on) {
        if (!_flash) {
            _flash = fe::ParticleSystemQuad::create("particle/star_flash.plist");
            if (_flash) {
                // The place is read once, when the sparkle is made, so a later index change does
                // not move it. Clamping keeps an index outside 0 to 2 within the table.
                const FlashPlace& place = kFlashPlaces[std::clamp(_targetIndex, 0, 2)];
                _flash->setAnchorPoint(fe::Point(0.5f, 0.5f));
                _flash->setPosition(place.position);
                _flash->setPosVar(place.variance);
            }
        }
        if (_flash && !_flash->getParent()) addChild(_flash.get());
    } else if (_flash && _flash->getParent()) {
        // Paused rather than cleaned up, so the sparkle runs again when relit.
        _flash->removeFromParentAndCleanup(false);
    }
    if (on && animated) runAction(ScaleShakeAction());
}

fe::ActionInterval* ScoreStar::ScaleShakeAction() {
    std::vector<fe::FiniteTimeAction*> pulses;
    for (int i = 0; i < 5; ++i) {
        // Each swing above 1 is the one before divided by 1.7, giving peaks of about 1.1, 1.059,
        // 1.035, 1.020 and 1.012. Every pulse returns to 1.0, so the node ends at scale 1.
        const float peak = 1.0f + 0.1f * std::pow(1.7f, static_cast<float>(-i));
        pulses.push_back(fe::EaseSineInOut::create(fe::Sequence::create(
            fe::ScaleTo::create(0.1f, peak), fe::ScaleTo::create(0.1f, 1.0f))));
    }
    return fe::Sequence::create(pulses);
}

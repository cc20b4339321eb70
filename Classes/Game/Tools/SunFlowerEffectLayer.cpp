/*
 * Plays the shuffle booster: a flower swoops in and wobbles, petals blow, the board rearranges its
 * gems and the effect reports. start launches the flower's action and the dimming, and sets two
 * timers, one for the petals and one for the shuffle; the shuffle then leads to end, which
 * lightens the screen and calls the callback. The timers and the flower's action run side by side,
 * so changing the length of one does not move the others.
 */
#include "SunFlowerEffectLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "FrameSprite.h"
#include "GemsLayer.h"
#include "Log.h"
#include "ParticleSystemQuad.h"

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 24;
constexpr float kSwoop = 7 * kFrame;
constexpr float kFlowerRise = 200;  // it comes in this far above the middle
constexpr float kCurveDip = 50;
constexpr float kPetals = 4 * kFrame;
constexpr float kShuffleStart = 14 * kFrame;
constexpr float kShuffleTime = 1.875f;
constexpr float kLighten = 4.0f / 15;
constexpr unsigned char kDimOpacity = 133;
constexpr int kFlowerZ = 10;
constexpr int kPetalsZ = 11;

const char* const kWindSound = "audio/rearrange_wind.mp3";
const char* const kPetalsFile = "particle/sunflower.plist";

}  // namespace

SunFlowerEffectLayer* SunFlowerEffectLayer::create() {
    auto* layer = new SunFlowerEffectLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

bool SunFlowerEffectLayer::init() {
    if (!ToolEffectLayer::init()) return false;
    _flower = createFrameSprite("sunflower.png");
    _dimLayer = addDimLayer();
    _flower->setAnchorPoint(fe::Point(0.5f, 0.5f));
    addChild(_flower, kFlowerZ);
    return true;
}

fe::ActionInterval* SunFlowerEffectLayer::combineRotateAndScale(float duration, float angle,
                                                                float scale) {
    return fe::Spawn::create(fe::RotateTo::create(duration, angle),
                             fe::ScaleTo::create(duration, scale));
}

void SunFlowerEffectLayer::start() {
    AudioManager::sharedManager()->playEffect(kWindSound);
    const fe::Size size = getContentSize();
    const fe::Point middle(size.width / 2, size.height / 2);
    // Half the flower's width past the right edge hides it fully at the start, as it is anchored
    // at its centre.
    const fe::Point from(size.width + _flower->getContentSize().width / 2, middle.y + kFlowerRise);
    _flower->setPosition(from);
    struct Wobble {
        float duration, angle, scale;
    };
    std::vector<fe::FiniteTimeAction*> steps{
        fe::EaseOut::create(
            fe::BezierTo::create(kSwoop, {fe::Point(from.x, from.y - kCurveDip), middle, middle}),
            2.0f),
        fe::DelayTime::create(5 * kFrame), fe::RotateTo::create(kFrame, -10)};
    // The wobbles take 20 frames after the 13 before them and the burst 5 more, so the flower is
    // gone at frame 38, about 1.58 s.
    for (Wobble w :
         {Wobble{1.0f / 6, 14, 1.5f}, Wobble{1.0f / 8, -12.8f, 1.3f}, Wobble{1.0f / 8, 9, 1.4f},
          Wobble{1.0f / 15, -9, 1.5f}, Wobble{1.0f / 15, 5.8f, 1.5f}, Wobble{1.0f / 15, -8, 1.5f},
          Wobble{1.0f / 15, 9, 1.5f}, Wobble{1.0f / 15, -10, 1.5f}, Wobble{1.0f / 12, -10, 0.63f}})
        steps.push_back(combineRotateAndScale(w.duration, w.angle, w.scale));
    steps.push_back(
        fe::Spawn::create(fe::ScaleTo::create(5 * kFrame, 7), fe::FadeOut::create(5 * kFrame)));
    _flower->runAction(fe::Sequence::create(steps));
    _dimLayer->runAction(fe::FadeTo::create(kSwoop, kDimOpacity));
    after(kPetals, &SunFlowerEffectLayer::showParticales);
    // The shuffle begins at frame 14, one frame into the wobbling, and end follows 1.875 s later,
    // at about 2.46 s, when the flower is gone.
    after(kShuffleStart, &SunFlowerEffectLayer::flowerShowDidFinished);
}

void SunFlowerEffectLayer::showParticales() {
    fe::ParticleSystemQuad* petals = fe::ParticleSystemQuad::create(kPetalsFile);
    if (!petals) return;  // the loader has said which file is missing
    const fe::Size size = getContentSize();
    petals->setPosition(fe::Point(size.width / 2, size.height / 2));
    petals->setAutoRemoveOnFinish(true);
    addChild(petals, kPetalsZ);
}

void SunFlowerEffectLayer::flowerShowDidFinished() {
    // Without a board the shuffle is skipped, yet the timer below is still set, so the effect
    // ends.
    if (GemsLayer* board = gemsLayer()) board->rearrangeAllGems();
    after(kShuffleTime, &SunFlowerEffectLayer::end);
}

void SunFlowerEffectLayer::end() {
    _dimLayer->runAction(fe::FadeTo::create(kLighten, 0));
    // The callback waits as long as the fade, so the dimming has lifted before the effect reports.
    after(kLighten, &ToolEffectLayer::callCallback);
}

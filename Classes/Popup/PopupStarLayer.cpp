/*
 * Draws one numbered star and plays its lighting. The number, fixed at creation, selects both the
 * picture and the place of the effects. runHighlightAnimation adds particle children and a tagged
 * pop, and reset() removes them again without changing the picture, so a star to be shown afresh
 * needs reset() and setIsHighlight(false).
 */
#include "PopupStarLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "Log.h"
#include "ParticleSystemQuad.h"
#include "SpriteFrameCache.h"

#include <cstdio>

namespace {

constexpr const char* kChime = "audio/getstar.wav";
constexpr const char* kSparkles[] = {"particle/star-appear-1.plist",
                                     "particle/star-appear-2.plist"};
constexpr const char* kGlow = "particle/flash.plist";
constexpr float kGlowScale = 0.8f;
constexpr float kPopScale = 1.1f;
constexpr float kPopSeconds = 0.1f;
constexpr float kEaseRate = 2.0f;

}  // namespace

PopupStarLayer* PopupStarLayer::create(int number) {
    auto* star = new PopupStarLayer();
    if (star->initWithNumber(number)) return fe::autoreleased(star);
    star->release();
    return nullptr;
}

bool PopupStarLayer::initWithNumber(int number) {
    if (number < kFirstNumber || number > kLastNumber) {
        fe::log("PopupStarLayer: no star number %d (1 to 3)", number);
        return false;
    }
    const std::string name = frameName(number, false);
    fe::SpriteFrame* frame = fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        fe::log("PopupStarLayer: no sprite frame named %s", name.c_str());
        return false;
    }
    if (!initWithSpriteFrame(frame)) return false;
    // Set only once the sprite has its plain frame, so number, flag and picture agree from the
    // start.
    _number = number;
    _highlight = false;
    return true;
}

std::string PopupStarLayer::frameName(int number, bool highlight) {
    // Room enough for any int: 13 characters, up to 11 for the number, 4 for the ending and the
    // closing zero make 29.
    char name[32];
    std::snprintf(name, sizeof name, highlight ? "popup-star-h-%d.png" : "popup-star-%d.png",
                  number);
    return name;
}

void PopupStarLayer::setIsHighlight(bool highlight) {
    if (highlight == _highlight) return;
    _highlight = highlight;
    setSpriteFrame(frameName(_number, highlight));
}

void PopupStarLayer::reset() {
    removeAllChildren();
    // Stops every action, including a lighting that still waits for its turn, before the scale is
    // set; a running pop would change it again.
    stopAllActions();
    setScale(1);
}

fe::Point PopupStarLayer::effectPoint() const {
    switch (_number) {
        case 1:
            return fe::Point(82, 148);
        case 2:
            return fe::Point(92, 152);
        // Star 3, as initWithNumber refuses any other number.
        default:
            return fe::Point(126, 148);
    }
}

void PopupStarLayer::runHighlightAnimation() {
    AudioManager::sharedManager()->playEffect(kChime);
    const fe::Point at = effectPoint();
    for (const char* file : kSparkles) {
        // An effect that cannot be loaded is skipped and the star still lights.
        if (fe::ParticleSystemQuad* sparkle = fe::ParticleSystemQuad::create(file)) {
            sparkle->setPosition(at);
            sparkle->setAutoRemoveOnFinish(true);
            addChild(sparkle);
        }
    }
    setIsHighlight(true);
    fe::Action* pop = fe::Sequence::create({
        fe::EaseOut::create(fe::ScaleTo::create(kPopSeconds, kPopScale), kEaseRate),
        fe::EaseIn::create(fe::ScaleTo::create(kPopSeconds, 1.0f), kEaseRate),
    });
    pop->setTag(kHighlightActionTag);
    // The new pop is not running yet, so this stops only an older one. The new one starts from the
    // scale reached and still ends at 1.
    stopActionByTag(kHighlightActionTag);
    runAction(pop);
    if (fe::ParticleSystemQuad* glow = fe::ParticleSystemQuad::create(kGlow)) {
        glow->setPosition(at);
        glow->setScale(kGlowScale);
        // Not set to remove itself, unlike the sparkles, so it stays a child until reset().
        addChild(glow);
    }
}

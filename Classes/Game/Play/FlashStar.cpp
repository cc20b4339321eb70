/*
 * Plays one twinkle as a fixed chain of actions that ends by taking the star off its parent, so
 * the owner only sets the size, adds the star and calls play.
 */
#include "FlashStar.h"

#include "Actions.h"
#include "Log.h"
#include "SpriteFrameCache.h"

namespace {
constexpr const char* kFrameName = "tools-flashstar.png";
}

FlashStar* FlashStar::create() {
    auto* star = new FlashStar();
    fe::SpriteFrame* frame = fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrameName);
    // Without its picture the star still twinkles, unseen, so the popup's rhythm holds.
    if (!frame) fe::log("FlashStar: no sprite frame named %s", kFrameName);
    if (frame ? star->initWithSpriteFrame(frame) : star->init()) return fe::autoreleased(star);
    star->release();
    return nullptr;
}

// The steps add up to 4/15 + 2/15 + 0.2 + 0.1 + 0.2 + 1/15, about 0.97 s; the last wait passes at
// scale 0.
void FlashStar::play() {
    setScale(0);
    runAction(fe::Sequence::create({
        fe::EaseBackOut::create(fe::ScaleTo::create(4.0f / 15, _targetScale)),
        fe::DelayTime::create(2.0f / 15),
        fe::RotateTo::create(0.2f, 72),
        fe::DelayTime::create(0.1f),
        fe::EaseBackIn::create(fe::ScaleTo::create(0.2f, 0)),
        fe::DelayTime::create(1.0f / 15),
        fe::CallFunc::create(this, &FlashStar::playDidFinished),
    }));
}

void FlashStar::playDidFinished() {
    removeFromParent();
}

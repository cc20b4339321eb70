/*
 * Builds frame animations on first use and keeps them in the animation cache, plays one on a
 * sprite that removes itself, and makes the paired fades for the dim layer. The action functions
 * return a new action on each call, ready to be run on one node.
 */
#include "ToolFrames.h"

#include "Actions.h"
#include "AnimationCache.h"
#include "Log.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"

#include <cstdio>
#include <vector>

namespace {

constexpr float kDimWait = 0.25f;
constexpr float kDimFade = 1.0f / 6;
constexpr unsigned char kDimOpacity = 133;

}  // namespace

fe::Animation* CachedFrameAnimation(const std::string& name, const char* frameFormat, int count,
                                    float delay) {
    auto* cache = fe::AnimationCache::getInstance();
    // A hit ignores the other arguments, so a name must always go with the same frames and delay.
    if (fe::Animation* kept = cache->getAnimation(name)) return kept;
    std::vector<fe::SpriteFrame*> frames;
    auto* frameCache = fe::SpriteFrameCache::getInstance();
    for (int i = 1; i <= count; ++i) {
        char frameName[128];
        std::snprintf(frameName, sizeof frameName, frameFormat, i);
        // A missing frame is skipped, which shortens the animation: 3 frames found of 4 at 0.1
        // seconds play for 0.3.
        if (fe::SpriteFrame* frame = frameCache->getSpriteFrameByName(frameName))
            frames.push_back(frame);
        else
            fe::log("%s: no sprite frame %s", name.c_str(), frameName);
    }
    // Nothing is cached on this path, so a later call tries again once the frames are loaded.
    if (frames.empty()) return nullptr;
    fe::Animation* animation = fe::Animation::createWithSpriteFrames(frames, delay);
    if (animation) cache->addAnimation(animation, name);
    return animation;
}

fe::Sprite* PlayOnceAndRemove(fe::Node* parent, fe::Animation* animation, const fe::Point& position,
                              float scale, int z) {
    if (!parent || !animation) return nullptr;
    fe::Sprite* sprite = fe::Sprite::create();
    sprite->setAnchorPoint(fe::Point(0.5f, 0.5f));
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    sprite->runAction(
        fe::Sequence::create(fe::Animate::create(animation), fe::RemoveSelf::create()));
    return sprite;
}

fe::FiniteTimeAction* DimInAction() {
    return fe::Sequence::create(fe::DelayTime::create(kDimWait),
                                fe::FadeTo::create(kDimFade, kDimOpacity));
}

fe::FiniteTimeAction* DimOutAction() {
    return fe::Sequence::create(fe::DelayTime::create(kDimWait), fe::FadeTo::create(kDimFade, 0));
}

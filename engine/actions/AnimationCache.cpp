/*
 * Holds one map from names to animations, shared by the whole process and built on the first
 * getInstance() call.
 */
#include "AnimationCache.h"

#include "Log.h"

namespace fe {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache instance;
    return &instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A null animation leaves the one already stored under the name in place.
    if (!animation) {
        log("AnimationCache: no animation to keep under \"%s\"", name.c_str());
        return;
    }
    _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    return _animations.at(name);
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

void AnimationCache::removeAllAnimations() {
    _animations.clear();
}

}  // namespace fe

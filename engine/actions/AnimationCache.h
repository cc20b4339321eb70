#pragma once
#include "Animation.h"
#include "RefMap.h"

#include <string>

namespace fe {

// Frame animations kept by name for the whole run, so one built on first use serves
// every later use.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Keeps the animation under the name, replacing one stored there before.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr when no animation has that name.
    Animation* getAnimation(const std::string& name) const;
    Animation* animationByName(const std::string& name) const { return getAnimation(name); }
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t size() const { return _animations.size(); }

private:
    AnimationCache() = default;

    RefMap<Animation> _animations;
};

}  // namespace fe

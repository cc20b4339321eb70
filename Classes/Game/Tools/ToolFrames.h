#pragma once
// Frame animations and small action pieces the booster effects share.
#include "ActionInterval.h"
#include "Animation.h"

#include <string>

namespace fe {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace fe

// The animation kept in the cache under `name`, built on first use from the frames
// printf(frameFormat, 1..count), each shown `delay` seconds. nullptr (logged) when no
// frame of the set is in the frame cache.
fe::Animation* CachedFrameAnimation(const std::string& name, const char* frameFormat, int count,
                                    float delay);

// An empty sprite over `parent` at `position` that plays the cached animation once and
// then takes itself away; nullptr (nothing added) without the animation.
fe::Sprite* PlayOnceAndRemove(fe::Node* parent, fe::Animation* animation, const fe::Point& position,
                              float scale, int z);

// The dimming of the play screen behind an effect: darkens after a short wait, and
// lightens the same way when the effect ends.
fe::FiniteTimeAction* DimInAction();
fe::FiniteTimeAction* DimOutAction();

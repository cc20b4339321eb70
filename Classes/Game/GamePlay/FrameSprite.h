#pragma once
#include "Sprite.h"

#include <string>

// A sprite of a frame from the frame cache. Missing artwork must not take a screen down:
// without the frame (the engine logs it) an empty sprite stands in its place.
inline fe::Sprite* createFrameSprite(const std::string& frameName) {
    if (fe::Sprite* sprite = fe::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return fe::Sprite::create();
}

#pragma once
#include "Sprite.h"

// A twinkle around the booster popup: it pops up to its size, turns a fifth of a turn,
// shrinks away and leaves its parent, 0.9 s in all.
class FlashStar : public fe::Sprite {
public:
    // Returns an autoreleased star of full size.
    static FlashStar* create();
    std::string getClassName() const override { return "FlashStar"; }

    void setTargetScale(float scale) { _targetScale = scale; }
    float targetScale() const { return _targetScale; }

    void play();
    // The twinkle is over: the star leaves its parent.
    void playDidFinished();

private:
    FlashStar() = default;

    float _targetScale = 1.0f;
};

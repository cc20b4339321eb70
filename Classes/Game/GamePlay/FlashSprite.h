#pragma once
#include "Sprite.h"

// A sprite that now and then sparkles while it is on stage.
class FlashSprite : public fe::Sprite {
public:
    // Every two seconds there is a small chance (flash chance out of 1024) of one sparkle.
    void startFlashEffect();

protected:
    FlashSprite() = default;
    void flashTick(float dt);
    void sparkle();

private:
    int _flashChance = 50;
};

#pragma once
#include "ActionInterval.h"
#include "Animation.h"
#include "RefPtr.h"

namespace fe {

class Sprite;

// Plays a frame animation on a sprite: frame i of n shows from i/n of each loop, and the
// last frame stands at the end. With the animation's restore flag the sprite gets its
// frame from before back when the action finishes (not when it is stopped early).
class Animate : public ActionInterval {
public:
    // nullptr animation: logs and returns nullptr.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation.get(); }

private:
    bool initWithAnimation(Animation* animation);

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    Sprite* _sprite = nullptr;  // the target, when it is a sprite
    long _shownIndex = -1;
    unsigned _loops = 1;
};

}  // namespace fe

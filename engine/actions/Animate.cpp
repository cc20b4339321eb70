/*
 * Turns the normalised time of an interval action into a frame index and shows that frame on the
 * target sprite. The animation's loops are folded into the duration at init, so update() has to
 * split its time back into loops. startWithTarget() finds the sprite and saves the frame it shows;
 * stop() may put that frame back, then drops both.
 */
#include "Animate.h"

#include "Log.h"
#include "Sprite.h"

#include <algorithm>
#include <cmath>

namespace fe {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (a->initWithAnimation(animation)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation to play");
        return false;
    }
    _animation = animation;
    // Zero loops would be no animation at all; it plays once.
    _loops = std::max(1u, animation->getLoops());
    // Four frames at 0.1 s with three loops last 0.4 * 3 = 1.2 s.
    initWithDuration(animation->getDuration() * static_cast<float>(_loops));
    return true;
}

Animate* Animate::clone() const {
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const {
    const auto& frames = _animation->getFrames();
    Animation* reversed = Animation::create();
    for (size_t i = frames.size(); i-- > 0;) reversed->addSpriteFrame(frames.at(i));
    reversed->setDelayPerUnit(_animation->getDelayPerUnit());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite) log("Animate: the node running it is not a sprite; no frames shown");
    _originalFrame = _sprite ? _sprite->getSpriteFrame() : nullptr;
    // Matches no index, so the first update() sets a frame even when that is frame 0.
    _shownIndex = -1;
}

void Animate::stop() {
    if (_target && _sprite && _animation->getRestoreOriginalFrame() && _originalFrame)
        _sprite->setDisplayFrame(_originalFrame);
    _sprite = nullptr;
    _originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const size_t n = _animation->getFrameCount();
    if (!_target || !_sprite || n == 0) return;
    // The last frame is the answer from t = 1 on; the loop arithmetic below would wrap to frame 0
    // there.
    long index = static_cast<long>(n) - 1;
    if (t < 1) {
        const float loops = std::max(0.0f, t) * static_cast<float>(_loops);
        const float inLoop = loops - std::floor(loops);
        // With 4 frames and 2 loops, t = 0.625 gives loops 1.25, inLoop 0.25 and index 1. The
        // minimum catches a product that rounds up to n.
        index = std::min(index, static_cast<long>(inLoop * static_cast<float>(n)));
    }
    if (index == _shownIndex) return;
    _shownIndex = index;
    _sprite->setDisplayFrame(_animation->getFrames().at(static_cast<size_t>(index)));
}

}  // namespace fe

/*
 * Builds and copies frame lists with their timing. New objects come from create() autoreleased, so
 * a caller that wants to keep one has to retain it.
 */
#include "Animation.h"

#include "Log.h"

namespace fe {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* a = create();
    // Null entries are dropped here, so the frame count and getDuration() can come out smaller
    // than the given list suggests.
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: missing sprite frame skipped");
        return;
    }
    _frames.pushBack(frame);
}

Animation* Animation::clone() const {
    Animation* a = create();
    // The copy has its own list but refers to the same SpriteFrame objects.
    for (const auto& f : _frames) a->_frames.pushBack(f.get());
    a->_delayPerUnit = _delayPerUnit;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

}  // namespace fe

#pragma once
#include "Ref.h"
#include "RefVector.h"
#include "SpriteFrame.h"

#include <vector>

namespace fe {

// A frame animation: sprite frames shown one after another, each for the delay per
// unit, the whole run repeated `loops` times. Animate plays it on a sprite.
class Animation : public Ref {
public:
    static Animation* create();
    // nullptr frames are skipped with a log line.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const RefVector<SpriteFrame>& getFrames() const { return _frames; }
    size_t getFrameCount() const { return _frames.size(); }

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds > 0 ? seconds : 0; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    // When set, the sprite shows its frame from before the animation again once it ends.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // One run through the frames, in seconds (loops not counted).
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

    Animation* clone() const;

private:
    Animation() = default;

    RefVector<SpriteFrame> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace fe

#pragma once
#include "FiniteTimeAction.h"

namespace fe {

// Frame times are summed in floats by the director; a step that falls short of the end
// by less than this still ends the action, so 60 steps of 1/60 s finish a 1 s move.
constexpr float kActionTimeEpsilon = 1e-5f;

// An action spread over its duration. The first step after startWithTarget counts its
// whole dt: an action run during a frame starts moving with the next frame. A step
// that reaches the end shows update(1) exactly and hands back the time beyond it.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    float step(float dt) override;

    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    bool initWithDuration(float seconds);

    double _elapsed = 0;
    bool _done = false;
};

}  // namespace fe

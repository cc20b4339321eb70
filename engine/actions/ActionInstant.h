#pragma once
#include "FiniteTimeAction.h"

namespace fe {

// An action that happens at once: its one step shows update(1) and hands the whole dt on,
// so an instant that ends a sequence runs in the frame in which the step before it ends.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    float step(float dt) override;

protected:
    bool _done = false;
};

}  // namespace fe

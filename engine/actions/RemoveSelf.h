#pragma once
#include "ActionInstant.h"

namespace fe {

// Takes the node off its parent; with clean-up (the default) its actions and timers stop
// for good, this one included, and the node may be gone when the step returns.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    // Nothing puts a node back: logs and returns nullptr.
    RemoveSelf* reverse() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

}  // namespace fe

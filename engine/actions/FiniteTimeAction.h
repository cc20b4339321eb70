#pragma once
#include "Action.h"

namespace fe {

// An action with a known length in seconds (instants have length 0).
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds > 0 ? seconds : 0; }

protected:
    float _duration = 0;
};

}  // namespace fe

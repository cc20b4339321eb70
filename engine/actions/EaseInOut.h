#pragma once
#include "EaseRateAction.h"

namespace fe {

// Slow at both ends: the power curve of the rate on each half, meeting at 0.5.
class EaseInOut : public RatedEase<EaseInOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

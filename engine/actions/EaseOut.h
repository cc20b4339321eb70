#pragma once
#include "EaseRateAction.h"

namespace fe {

// Ends slowly: time to the power of one over the rate.
class EaseOut : public RatedEase<EaseOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

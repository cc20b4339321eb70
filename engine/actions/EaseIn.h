#pragma once
#include "EaseRateAction.h"

namespace fe {

// Starts slowly: time to the power of the rate.
class EaseIn : public RatedEase<EaseIn> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

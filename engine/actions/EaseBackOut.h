#pragma once
#include "ActionEase.h"

namespace fe {

// Overshoots a little (about 10 %) and comes back.
class EaseBackOut : public PlainEase<EaseBackOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

#pragma once
#include "ActionEase.h"

namespace fe {

// Draws back at the start and overshoots at the end.
class EaseBackInOut : public PlainEase<EaseBackInOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

#pragma once
#include "ActionEase.h"

namespace fe {

// Lands like a dropped ball, with three smaller bounces.
class EaseBounceOut : public PlainEase<EaseBounceOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

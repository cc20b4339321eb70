#pragma once
#include "ActionEase.h"

namespace fe {

// Draws back a little (about 10 %) before it goes.
class EaseBackIn : public PlainEase<EaseBackIn> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

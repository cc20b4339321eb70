#pragma once
#include "ActionEase.h"

namespace fe {

// Slow at both ends along half a cosine wave.
class EaseSineInOut : public PlainEase<EaseSineInOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

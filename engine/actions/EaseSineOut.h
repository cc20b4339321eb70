#pragma once
#include "ActionEase.h"

namespace fe {

// Ends slowly along a quarter of a sine wave.
class EaseSineOut : public PlainEase<EaseSineOut> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

#pragma once
#include "ActionEase.h"

namespace fe {

// Starts slowly along a quarter of a cosine wave.
class EaseSineIn : public PlainEase<EaseSineIn> {
public:
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace fe

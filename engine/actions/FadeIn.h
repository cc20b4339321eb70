#pragma once
#include "FadeTo.h"

namespace fe {

// Fades the node up to full opacity from the opacity it shows when the action starts
// (a node already half faded takes the whole duration for the other half).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace fe

#pragma once
#include "FadeTo.h"

namespace fe {

// Fades the node down to nothing from the opacity it shows when the action starts
// (a node already half faded takes the whole duration for the other half).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace fe

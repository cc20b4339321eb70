#pragma once
#include "SkewTo.h"

namespace fe {

// Adds angles in degrees to the node's skew.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
};

}  // namespace fe

#pragma once
#include "ScaleTo.h"

namespace fe {

// Multiplies the node's scale by a factor, the same on both axes or one per axis.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // Divides by the factors again (a factor of 0 has no undo: nullptr).
    ScaleBy* reverse() const override;
};

}  // namespace fe

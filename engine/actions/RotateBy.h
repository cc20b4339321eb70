#pragma once
#include "RotateTo.h"

namespace fe {

// Turns the node by an angle in degrees (positive clockwise), whole turns included.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float deltaAngle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace fe

#pragma once
#include "ActionInterval.h"

namespace fe {

// Turns the node to an angle in degrees (positive clockwise) the shorter way round:
// from 350 to 10 it turns +20, not -340; an exact half turn goes clockwise. It ends on
// the angle asked for, whatever whole turns the node had before.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    RotateTo* clone() const override;
    // A turn to an angle has no undo: logs and returns nullptr.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithAngle(float duration, float angle);

    float _angle = 0;  // as given
    float _from = 0, _diff = 0, _end = 0;
};

}  // namespace fe

#pragma once
#include "BezierBy.h"

namespace fe {

// Moves the node along a cubic curve given by absolute points; it ends exactly on the
// end point.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    // A curve to a place has no undo: logs and returns nullptr.
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace fe

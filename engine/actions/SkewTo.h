#pragma once
#include "AxisTween.h"

namespace fe {

// Skews the node to angles in degrees.
class SkewTo : public AxisTween {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    // A skew to angles has no undo: logs and returns nullptr.
    SkewTo* reverse() const override;

protected:
    Point readAxes(const Node& node) const override;
    void writeAxes(Node& node, Point value) const override;
};

}  // namespace fe

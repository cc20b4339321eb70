#pragma once
#include "AxisTween.h"

namespace fe {

// Scales the node to a scale, the same on both axes or one per axis.
class ScaleTo : public AxisTween {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    // A scale to a value has no undo: logs and returns nullptr.
    ScaleTo* reverse() const override;

protected:
    Point readAxes(const Node& node) const override;
    void writeAxes(Node& node, Point value) const override;
};

}  // namespace fe

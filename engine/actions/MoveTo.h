#pragma once
#include "AxisTween.h"

namespace fe {

// Moves the node to a position; it ends exactly there.
class MoveTo : public AxisTween {
public:
    static MoveTo* create(float duration, const Point& position);
    MoveTo* clone() const override;
    // A move to a place has no undo: logs and returns nullptr.
    MoveTo* reverse() const override;

protected:
    Point readAxes(const Node& node) const override;
    void writeAxes(Node& node, Point value) const override;
};

}  // namespace fe

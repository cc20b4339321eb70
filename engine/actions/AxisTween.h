#pragma once
#include "ActionInterval.h"
#include "Geometry.h"

namespace fe {

// The shared body of the actions that drive a pair of node values (position, scale,
// skew) towards a goal, a sum or a product of what the node shows when they start.
class AxisTween : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    enum class Goal { To, Add, Multiply };
    bool initWithAxes(float duration, Point value, Goal goal);
    virtual Point readAxes(const Node& node) const = 0;
    virtual void writeAxes(Node& node, Point value) const = 0;

    Point _value;  // as given: the goal, the offset or the factors
    Goal _goal = Goal::To;
    Point _from, _to;  // of the present run
};

}  // namespace fe

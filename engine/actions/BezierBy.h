#pragma once
#include "ActionInterval.h"
#include "BezierConfig.h"

namespace fe {

// Moves the node along a cubic curve given by offsets from its start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    // The same curve travelled backwards, from the end back to the start.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithConfig(float duration, const BezierConfig& config);

    BezierConfig _config;      // as given
    Point _p0, _p1, _p2, _p3;  // absolute points of the present run
};

}  // namespace fe

#pragma once
#include "ActionInstant.h"
#include "Geometry.h"

namespace fe {

// Puts the node at a position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    Place* clone() const override;
    // A jump to a place has no undo: logs and returns nullptr.
    Place* reverse() const override;
    void update(float t) override;

private:
    Point _position;
};

}  // namespace fe

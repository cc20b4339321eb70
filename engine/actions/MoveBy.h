#pragma once
#include "MoveTo.h"

namespace fe {

// Moves the node by an offset from wherever it stands when the action starts.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Point& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
};

}  // namespace fe

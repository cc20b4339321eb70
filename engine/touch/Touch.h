/*
 * Tracks a touch by three points: its start, its previous place and its current one. Only moveTo()
 * shifts the last two, so getDelta() spans one step: (1,1) to (4,3) gives (3,2).
 */
#pragma once
#include "Geometry.h"
#include "Ref.h"

namespace fe {

// One finger on the screen, in design points (y up).
class Touch : public Ref {
public:
    Touch(int id, Point start) : _id(id), _start(start), _previous(start), _location(start) {}

    int getID() const { return _id; }
    Point getLocation() const { return _location; }
    Point getPreviousLocation() const { return _previous; }
    Point getStartLocation() const { return _start; }
    Point getDelta() const { return _location - _previous; }

    void moveTo(Point location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Point _start, _previous, _location;
};

}  // namespace fe

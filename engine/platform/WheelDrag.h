#pragma once
#include "Geometry.h"

namespace fe {

// The mouse wheel and the touchpad's scroll move the screen the way a finger's drag
// does, so whatever scrolls (the level map) keeps its own clamp and bounce-back: the
// first turn puts a finger down at the pointer, every turn moves it, and a few frames
// after the last turn the touch is cancelled, never ended, since a turned wheel is no
// tap and must not press the button under the pointer.
class WheelDrag {
public:
    // Design points the finger moves for one notch of a mouse wheel.
    static constexpr float kPointsPerNotch = 60;
    // Frames without a turn after which the drag ends.
    static constexpr int kQuietFrames = 6;

    WheelDrag() = default;
    WheelDrag(const WheelDrag&) = delete;
    WheelDrag& operator=(const WheelDrag&) = delete;
    ~WheelDrag();

    // A turn of `notches` (up, away from the player, positive; a touchpad gives
    // fractions) over a design point. Turning up shows what lies above, as a finger
    // dragging down does. Touch id 0, as the mouse's own touches.
    void turn(Point at, float notches);
    // Cancels the drag in progress, at once.
    void cancel();
    bool isDragging() const { return _dragging; }

private:
    void frame();

    bool _dragging = false;
    Point _finger;
    int _quietFrames = 0;
};

}  // namespace fe

#pragma once
#include "ActionInterval.h"
#include "Geometry.h"

// The small motions the level popups build their bounces from.
namespace popupactions {

fe::ActionInterval* easedIn(fe::ActionInterval* action, float rate);
fe::ActionInterval* easedOut(fe::ActionInterval* action, float rate);
// Moves to a point while scaling per axis, over the same time.
fe::ActionInterval* moveAndScaleTo(float seconds, fe::Point to, float scaleX, float scaleY);

}  // namespace popupactions

// The panel's shake when a star lights: after the delay, 3 points down in 2/30 s and back
// to p in 2/30 s.
fe::ActionInterval* ContentShakeAction(fe::Point p, float delay);

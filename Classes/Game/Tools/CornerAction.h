#pragma once
#include "Geometry.h"
#include "Sequence.h"

// One corner of the laser's sight: hidden a moment, then at once fully opaque, it closes
// in to `from`, holds, and springs out to `to` while fading away (0.67 s in all).
fe::Sequence* CornerAction(const fe::Point& from, const fe::Point& to);

/*
 * Turns wheel movement into one synthetic drag: turn() begins touch 0 and moves it, while a
 * per-frame callback counts quiet frames until cancel() ends the touch.
 */
#include "WheelDrag.h"

#include "Director.h"
#include "Scheduler.h"
#include "TouchDispatcher.h"

namespace fe {

WheelDrag::~WheelDrag() {
    // The scheduled lambda holds this, so it must not outlive the object.
    if (_dragging) Director::getInstance().getScheduler()->unscheduleUpdate(this);
}

void WheelDrag::turn(Point at, float notches) {
    Director& director = Director::getInstance();
    TouchDispatcher* touches = director.getTouchDispatcher();
    if (!_dragging) {
        _dragging = true;
        _finger = at;
        touches->handleTouchBegan(0, _finger);
        director.getScheduler()->scheduleUpdate([this](float) { frame(); }, this, 0, false);
    }
    // Each turn restarts the count; the sixth frame in a row without one cancels.
    _quietFrames = 0;
    // Half a notch up takes 30 from y.
    _finger.y -= notches * kPointsPerNotch;
    touches->handleTouchMoved(0, _finger);
}

void WheelDrag::frame() {
    if (++_quietFrames >= kQuietFrames) cancel();
}

void WheelDrag::cancel() {
    if (!_dragging) return;
    // Cleared before the dispatcher is told, so a nested cancel() returns at once.
    _dragging = false;
    Director& director = Director::getInstance();
    director.getScheduler()->unscheduleUpdate(this);
    director.getTouchDispatcher()->handleTouchCancelled(0, _finger);
}

}  // namespace fe

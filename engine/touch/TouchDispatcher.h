#pragma once
#include "Geometry.h"
#include "RefPtr.h"
#include "Touch.h"
#include "TouchDelegate.h"

#include <map>
#include <memory>
#include <vector>

namespace fe {

// Hands touches and the back key to the registered handlers.
//
// Targeted handlers are asked in priority order (lower first; of equal priority the one
// registered later first). A handler that claims a touch in began gets that touch's
// later events; a swallowing claimer also hides the touch from every handler after it.
// Handlers removed during a dispatch get no further calls; handlers added during a
// dispatch take part from the next touch on.
class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    // Touch and keypad delegates alike.
    void removeAllDelegates();
    // Moves the delegate as if it registered afresh with the priority, keeping the touches
    // it has claimed; during a dispatch the move takes effect when the dispatch is over.
    void setPriority(int priority, TouchDelegate* delegate);
    bool hasDelegate(const TouchDelegate* delegate) const;
    size_t delegateCount() const;

    void addKeypadDelegate(KeypadDelegate* delegate);
    void removeKeypadDelegate(KeypadDelegate* delegate);

    // While off, incoming touches are dropped.
    void setDispatchEvents(bool on) { _enabled = on; }
    bool isDispatchEvents() const { return _enabled; }

    // Entry points for the window layer; points are in design points.
    void handleTouchBegan(int id, Point location);
    void handleTouchMoved(int id, Point location);
    void handleTouchEnded(int id, Point location);
    void handleTouchCancelled(int id, Point location);
    void handleBackKey();
    // Cancels every touch in progress (the app goes to the background).
    void cancelAllTouches();
    size_t activeTouchCount() const { return _touches.size(); }

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        int priority = 0;
        bool swallows = true;
        bool standard = false;
        bool removed = false;
    };
    using HandlerPtr = std::shared_ptr<Handler>;
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<HandlerPtr> claimers;
        bool swallowed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };

    void add(HandlerPtr handler);
    void insertSorted(std::vector<HandlerPtr>& list, HandlerPtr handler);
    void finishDispatch();
    void dispatchLater(int id, Point location, Phase phase);

    std::vector<HandlerPtr> _targeted, _standard, _pending;
    std::vector<HandlerPtr> _moved;  // priorities changed during a dispatch, to re-sort
    std::map<int, ActiveTouch> _touches;
    std::vector<KeypadDelegate*> _keypad;
    int _dispatching = 0;
    bool _needsCompact = false;
    bool _enabled = true;
};

}  // namespace fe

/*
 * Delivers each touch to handlers kept in two lists sorted by priority, and remembers per touch
 * who claimed it, so that later events go straight to the claimers. Handlers may add, remove or
 * re-rank delegates from inside a callback. The lists therefore stay unchanged while _dispatching
 * is above zero: removals only set a flag, additions wait in _pending and new priorities in
 * _moved. finishDispatch() applies all three once the outermost dispatch is over.
 */
#include "TouchDispatcher.h"

#include "Log.h"

#include <algorithm>

namespace fe {

namespace {
// A counter, not a flag, because a callback may start another dispatch. The scope must close
// before finishDispatch() is called, or that call would return without doing anything.
struct DispatchScope {
    int& depth;
    explicit DispatchScope(int& d) : depth(d) { ++depth; }
    ~DispatchScope() { --depth; }
};
}  // namespace

void TouchDispatcher::insertSorted(std::vector<HandlerPtr>& list, HandlerPtr handler) {
    // Before every handler of the same priority: the later registration is asked first.
    auto at = std::lower_bound(list.begin(), list.end(), handler->priority,
                               [](const HandlerPtr& h, int p) { return h->priority < p; });
    // With priorities 0, 5, 5, 9 a new 5 goes in at index 1, ahead of both others.
    list.insert(at, std::move(handler));
}

void TouchDispatcher::add(HandlerPtr handler) {
    FE_ASSERT(handler->delegate, "TouchDispatcher: null delegate");
    if (!handler->delegate) return;
    if (hasDelegate(handler->delegate)) {
        FE_ASSERT(false, "TouchDispatcher: delegate already registered");
        return;
    }
    // Inserting now would shift the entries under the index of a running loop.
    if (_dispatching > 0) {
        _pending.push_back(std::move(handler));
        return;
    }
    // The list is chosen before the handler is moved from.
    auto& list = handler->standard ? _standard : _targeted;
    insertSorted(list, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallowsTouches;
    add(std::move(h));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->standard = true;
    h->swallows = false;
    add(std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    auto mark = [&](std::vector<HandlerPtr>& list) {
        for (auto& h : list)
            if (h->delegate == delegate && !h->removed) {
                // Running loops test this flag before each call, so the handler is skipped at once
                // although its entry stays. hasDelegate() ignores flagged entries, so the delegate
                // can register again even during the same dispatch.
                h->removed = true;
                _needsCompact = true;
            }
    };
    mark(_targeted);
    mark(_standard);
    mark(_pending);
    finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&_targeted, &_standard, &_pending})
        for (auto& h : *list) h->removed = true;
    // Can be emptied at once, since handleBackKey() walks a copy.
    _keypad.clear();
    _needsCompact = true;
    finishDispatch();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&_targeted, &_standard, &_pending})
        for (auto& h : *list)
            if (h->delegate == delegate && !h->removed) {
                if (h->priority == priority) return;
                // The same handler moves, so the touches it has claimed still end with it.
                h->priority = priority;
                // A handler in _pending is not sorted in yet; it will be placed by its new
                // priority anyway.
                if (list != &_pending) _moved.push_back(h);
                finishDispatch();
                return;
            }
    FE_ASSERT(false, "TouchDispatcher::setPriority: delegate not registered");
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    for (auto* list : {&_targeted, &_standard, &_pending})
        for (auto& h : *list)
            if (h->delegate == delegate && !h->removed) return true;
    return false;
}

size_t TouchDispatcher::delegateCount() const {
    size_t n = 0;
    for (auto* list : {&_targeted, &_standard, &_pending})
        for (auto& h : *list) n += h->removed ? 0 : 1;
    return n;
}

void TouchDispatcher::finishDispatch() {
    if (_dispatching > 0) return;
    // Removed handlers go first. One that was also re-ranked is then no longer found by the erase
    // below, and so is not put back.
    if (_needsCompact) {
        auto gone = [](const HandlerPtr& h) { return h->removed; };
        std::erase_if(_targeted, gone);
        std::erase_if(_standard, gone);
        std::erase_if(_pending, gone);
        _needsCompact = false;
    }
    if (!_moved.empty()) {
        // Taken out and put back by the new priority, as a fresh registration would be.
        std::vector<HandlerPtr> moved;
        moved.swap(_moved);
        for (auto& h : moved) {
            auto& list = h->standard ? _standard : _targeted;
            // A handler re-ranked twice in one dispatch is listed twice; each turn takes it out
            // and inserts it by its final priority, so it stays in the list once.
            if (std::erase(list, h) > 0) insertSorted(list, h);
        }
    }
    if (!_pending.empty()) {
        std::vector<HandlerPtr> pending;
        pending.swap(_pending);
        // Inserted in order of registration, so of two waiting handlers with equal priority the
        // later one ends up in front.
        for (auto& h : pending) insertSorted(h->standard ? _standard : _targeted, h);
    }
}

namespace {
template <typename Call>
void callHandler(TouchDelegate* delegate, Call&& call) {
    RefPtr<Ref> keepAlive(delegate->touchDelegateOwner());
    call(delegate);
}
}  // namespace

void TouchDispatcher::handleTouchBegan(int id, Point location) {
    if (!_enabled) return;
    if (_touches.count(id)) {
        log("TouchDispatcher: touch %d began twice; cancelling the first", id);
        // Without this the entry would be overwritten below, and the claimers of the first touch
        // would never hear that it ended.
        handleTouchCancelled(id, _touches[id].touch->getLocation());
    }
    ActiveTouch active;
    active.touch = autoreleased(new Touch(id, location));
    Touch* touch = active.touch.get();
    {
        DispatchScope scope(_dispatching);
        const size_t count = _targeted.size();
        for (size_t i = 0; i < count; ++i) {
            // The copied pointer keeps the Handler alive during the call, and the index stays
            // valid because the list cannot change before the dispatch is over.
            HandlerPtr h = _targeted[i];
            if (h->removed) continue;
            bool claimed = false;
            callHandler(h->delegate, [&](TouchDelegate* d) { claimed = d->onTouchBegan(touch); });
            // A handler that removed itself inside its began call is not kept as a claimer, even
            // if it returned true.
            if (claimed && !h->removed) {
                active.claimers.push_back(h);
                if (h->swallows) {
                    // The break hides the touch from the remaining targeted handlers; the flag
                    // hides it from the standard ones, now and in later phases.
                    active.swallowed = true;
                    break;
                }
            }
        }
        if (!active.swallowed) {
            const size_t standard = _standard.size();
            for (size_t i = 0; i < standard; ++i) {
                HandlerPtr h = _standard[i];
                if (h->removed) continue;
                callHandler(h->delegate, [&](TouchDelegate* d) { d->onTouchBegan(touch); });
            }
        }
    }
    // Unclaimed touches are stored too, because standard handlers need their later events. Until
    // this line the id is unknown to dispatchLater(), so a move or end sent from inside a began
    // callback is ignored.
    _touches[id] = std::move(active);
    finishDispatch();
}

void TouchDispatcher::dispatchLater(int id, Point location, Phase phase) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;  // never began, or already ended
    // Copied out: a handler may end or cancel touches, which erases the entry.
    ActiveTouch active = it->second;
    // Erased before delivery, so a callback that cancels all touches cannot finish this one a
    // second time.
    if (phase != Phase::Moved) _touches.erase(it);
    Touch* touch = active.touch.get();
    // The copy shares the Touch object with the stored entry, so a move also updates the position
    // that cancelAllTouches() reads.
    touch->moveTo(location);
    {
        DispatchScope scope(_dispatching);
        auto deliver = [&](TouchDelegate* d) {
            switch (phase) {
                case Phase::Moved:
                    d->onTouchMoved(touch);
                    break;
                case Phase::Ended:
                    d->onTouchEnded(touch);
                    break;
                case Phase::Cancelled:
                    d->onTouchCancelled(touch);
                    break;
            }
        };
        // The flag is tested before each call, since one claimer's callback may remove the next.
        for (auto& h : active.claimers)
            if (!h->removed) callHandler(h->delegate, deliver);
        if (!active.swallowed) {
            // Standard handlers are not remembered per touch; the list as it stands at this event
            // decides who is called.
            const size_t standard = _standard.size();
            for (size_t i = 0; i < standard; ++i) {
                HandlerPtr h = _standard[i];
                if (!h->removed) callHandler(h->delegate, deliver);
            }
        }
    }
    finishDispatch();
}

void TouchDispatcher::handleTouchMoved(int id, Point location) {
    if (_enabled) dispatchLater(id, location, Phase::Moved);
}

void TouchDispatcher::handleTouchEnded(int id, Point location) {
    // An end still arrives while dispatch is off, so no claimer waits forever.
    dispatchLater(id, location, Phase::Ended);
}

void TouchDispatcher::handleTouchCancelled(int id, Point location) {
    dispatchLater(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Point>> open;
    // Ids and places are collected first, because each cancel erases from _touches and would
    // invalidate the iteration. A touch that a callback finishes in the meantime is no longer
    // found and is skipped.
    for (auto& [id, t] : _touches) open.emplace_back(id, t.touch->getLocation());
    for (auto& [id, p] : open) handleTouchCancelled(id, p);
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* delegate) {
    FE_ASSERT(delegate, "TouchDispatcher: null keypad delegate");
    // Registering the same delegate twice has no effect, so it hears each key press once.
    if (!delegate || std::find(_keypad.begin(), _keypad.end(), delegate) != _keypad.end()) return;
    _keypad.push_back(delegate);
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* delegate) {
    std::erase(_keypad, delegate);
}

void TouchDispatcher::handleBackKey() {
    // Every listener hears the key, in order of registration; one removed meanwhile does not.
    std::vector<KeypadDelegate*> listeners = _keypad;
    for (KeypadDelegate* d : listeners) {
        // Only the pointer value is compared before the skip, so a listener that was unregistered
        // and destroyed by an earlier callback is not dereferenced.
        if (std::find(_keypad.begin(), _keypad.end(), d) == _keypad.end()) continue;
        RefPtr<Ref> keepAlive(d->keypadDelegateOwner());
        d->keyBackClicked();
    }
}

}  // namespace fe

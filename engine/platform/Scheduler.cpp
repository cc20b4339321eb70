/*
 * Runs per-frame callbacks and timers from update, which scales dt, calls the live update entries
 * in priority order and then ticks the timers. Cancelling only marks an entry; compact erases
 * marked ones once no update is running, so the indexes of a walk stay valid. _entryCount holds a
 * target's live timers and update entries together, which lets lookups for idle targets end early.
 * Pausing is kept per target in _paused, apart from the entries.
 */
#include "Scheduler.h"

#include "Log.h"

#include <algorithm>

namespace fe {

namespace {
// Float frame times add up a hair short of round intervals (6 × 1/60 < 0.1).
constexpr float kTimeSlack = 1e-5f;
}  // namespace

Scheduler::Timer* Scheduler::findTimer(const void* target, SEL_SCHEDULE selector,
                                       const std::string* key) const {
    auto count = _entryCount.find(target);
    if (count == _entryCount.end() || count->second == 0) return nullptr;
    for (const auto& t : _timers) {
        if (t->cancelled || t->target != target) continue;
        // With a key given, only timers without a selector are compared; otherwise the selector
        // decides.
        if (key ? (!t->selector && t->key == *key) : t->selector == selector) return t.get();
    }
    return nullptr;
}

void Scheduler::addTimer(std::shared_ptr<Timer> timer, bool paused) {
    // Pausing covers the whole target, so this also holds back its other timers and its update.
    // Passing false does not resume a target that is already paused.
    if (paused) _paused.insert(timer->target);
    ++_entryCount[timer->target];
    _timers.push_back(std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused) {
    FE_ASSERT(selector && target, "Scheduler::schedule needs a selector and a target");
    if (!selector || !target) return;
    // Scheduling the same pair again replaces the timer. The old one is only marked, since this
    // may run inside its own call.
    if (Timer* old = findTimer(target, selector, nullptr)) cancel(*old);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->selectorTarget = target;
    t->selector = selector;
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->useDelay = delay > 0;
    addTimer(std::move(t), paused);
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    FE_ASSERT(callback && target && !key.empty(),
              "Scheduler::schedule needs a callback, a target and a key");
    if (!callback || !target || key.empty()) return;
    if (Timer* old = findTimer(target, nullptr, &key)) cancel(*old);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->useDelay = delay > 0;
    addTimer(std::move(t), paused);
}

void Scheduler::cancel(Timer& timer) {
    // Without this return a second cancel would count the same timer off twice.
    if (timer.cancelled) return;
    timer.cancelled = true;
    --_entryCount[timer.target];
    _needsCompact = true;
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* t = findTimer(target, selector, nullptr)) cancel(*t);
    compact();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(target, nullptr, &key)) cancel(*t);
    compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    FE_ASSERT(callback && target, "Scheduler::scheduleUpdate needs a callback and a target");
    if (!callback || !target) return;
    // A target has at most one live update entry; this also drops one still waiting in
    // _pendingUpdates.
    unscheduleUpdate(target);
    auto e = std::make_shared<UpdateEntry>();
    e->target = target;
    e->priority = priority;
    e->callback = std::move(callback);
    if (paused) _paused.insert(target);
    ++_entryCount[target];
    // After every entry of the same priority: equal priorities run in order of scheduling.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const auto& u) { return p < u->priority; });
    if (_updating > 0) {
        // Inserting now would disturb the walk in progress; the entry joins after it.
        _pendingUpdates.push_back(std::move(e));
    } else {
        _updates.insert(at, std::move(e));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto count = _entryCount.find(target);
    if (count == _entryCount.end() || count->second == 0) return;
    auto drop = [&](std::vector<std::shared_ptr<UpdateEntry>>& list) {
        for (auto& u : list)
            if (!u->cancelled && u->target == target) {
                u->cancelled = true;
                --count->second;
                _needsCompact = true;
            }
    };
    drop(_updates);
    drop(_pendingUpdates);
    compact();
}

bool Scheduler::hasUpdate(const void* target) const {
    auto live = [&](const std::vector<std::shared_ptr<UpdateEntry>>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& u) { return !u->cancelled && u->target == target; });
    };
    return live(_updates) || live(_pendingUpdates);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    _paused.erase(target);
    auto count = _entryCount.find(target);
    if (count == _entryCount.end()) return;
    if (count->second > 0) {
        for (auto& t : _timers)
            if (t->target == target) cancel(*t);
        unscheduleUpdate(target);
    }
    // The count goes after the cancels: cancel would otherwise create it anew and take one from
    // zero.
    _entryCount.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    // The flags are set directly, without cancel, because the counts are cleared as a whole below.
    for (auto& t : _timers) t->cancelled = true;
    for (auto& u : _updates) u->cancelled = true;
    for (auto& u : _pendingUpdates) u->cancelled = true;
    _entryCount.clear();
    _paused.clear();
    _needsCompact = true;
    compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (target) _paused.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    _paused.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _paused.count(target) > 0;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(_timers.begin(), _timers.end(), [](const auto& t) { return !t->cancelled; }));
}

void Scheduler::fire(Timer& timer, float dt) {
    // repeat counts the calls after the first: with repeat 2, the timer is retired when fired
    // reaches 3, just before its third call.
    ++timer.fired;
    // Retire a finished timer before its last call, so the call may schedule it afresh.
    if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) cancel(timer);
    if (timer.selector) {
        // The target must live until the member call returns, even if the handler lets go of it.
        RefPtr<Ref> keepAlive(timer.selectorTarget);
        (timer.selectorTarget->*timer.selector)(dt);
    } else {
        Callback call = timer.callback;  // the timer may be replaced inside the call
        call(dt);
    }
}

// Adds the frame's time and fires as often as it covers. With interval 0.1 and nothing elapsed, a
// dt of 0.25 fires twice with 0.1 each and leaves 0.05 for the next frame. A delay is used up
// first, with a call of its own.
void Scheduler::tick(Timer& t, float dt) {
    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed + kTimeSlack < t.delay) return;
        t.elapsed -= t.delay;
        t.useDelay = false;
        fire(t, t.delay);
        // Without an interval the time beyond the delay is dropped, and the timer fires once per
        // tick from the next one on.
        if (t.interval <= 0) {
            t.elapsed = 0;
            return;
        }
    } else if (t.interval <= 0) {
        float elapsed = t.elapsed;
        t.elapsed = 0;
        fire(t, elapsed);
        return;
    }
    // Checked again after each call, since the call may cancel the timer or pause its target.
    while (!t.cancelled && t.elapsed + kTimeSlack >= t.interval && !isTargetPaused(t.target)) {
        // The slack can take elapsed a hair below zero; carrying that over keeps the calls from
        // drifting.
        t.elapsed -= t.interval;
        fire(t, t.interval);
    }
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    // A counter, not a flag: after a nested update returns, the outer walk still holds off
    // inserting and compacting.
    ++_updating;
    // Counted before the updates run: a timer that an update or an action's call-back
    // schedules starts with the next frame, like one scheduled by another timer.
    const size_t timers = _timers.size();
    for (size_t i = 0; i < _updates.size(); ++i) {
        std::shared_ptr<UpdateEntry> u = _updates[i];
        if (u->cancelled || isTargetPaused(u->target)) continue;
        Callback call = u->callback;
        call(dt);
    }
    for (size_t i = 0; i < timers; ++i) {
        // A call may append to _timers and move its storage, so the walk goes by index and holds
        // its own pointer.
        std::shared_ptr<Timer> t = _timers[i];
        if (t->cancelled || isTargetPaused(t->target)) continue;
        tick(*t, dt);
    }
    --_updating;
    if (_updating == 0) {
        for (auto& u : _pendingUpdates) {
            if (u->cancelled) continue;
            auto at = std::upper_bound(_updates.begin(), _updates.end(), u->priority,
                                       [](int p, const auto& e) { return p < e->priority; });
            // Into priorities 0, 0, 5 a waiting entry of priority 0 goes at index 2, behind its
            // equals.
            _updates.insert(at, u);
        }
        _pendingUpdates.clear();
    }
    compact();
}

void Scheduler::compact() {
    // During an update the flag stays set, and the call at the end of update does the erasing.
    if (!_needsCompact || _updating > 0) return;
    std::erase_if(_timers, [](const auto& t) { return t->cancelled; });
    std::erase_if(_updates, [](const auto& u) { return u->cancelled; });
    std::erase_if(_pendingUpdates, [](const auto& u) { return u->cancelled; });
    _needsCompact = false;
}

}  // namespace fe

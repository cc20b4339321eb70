#pragma once
#include "Node.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fe {

// Runs per-frame updates and timers once a frame, driven by the director.
//
// Order in a frame: update callbacks by priority (lower first; the action manager runs
// at kPrioritySystem), then timers in the order they were scheduled.
// A timer accumulates the frame time and fires once per whole interval it holds, so a
// long frame may fire it several times. (Un)scheduling from inside any callback is safe:
// a removed entry gets no further calls, even later in the same frame; a new entry
// starts with the next frame.
// Targets are keys, never retained: a target must unschedule itself before it dies
// (Node does so in cleanup() and its destructor).
class Scheduler {
public:
    static constexpr int kPrioritySystem = INT_MIN;
    using Callback = std::function<void(float dt)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls selector on target every interval seconds (0 = every frame), repeat + 1 times
    // in all (kRepeatForever = forever), the first time after delay (or after one
    // interval when delay is 0). Scheduling the same pair again updates its interval and
    // restarts it.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // The same with a function, keyed by a text unique for its target.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One update callback per target, every frame, ordered by priority.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // Every timer and update of the target.
    void unscheduleAllForTarget(const void* target);
    // Everything, engine internals included.
    void unscheduleAll();

    // A paused target's callbacks wait; its timers do not accumulate time meanwhile.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales dt for every callback (1 = real speed).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer {
        const void* target = nullptr;
        Ref* selectorTarget = nullptr;
        SEL_SCHEDULE selector = nullptr;
        std::string key;
        Callback callback;
        float interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = kRepeatForever, fired = 0;
        bool useDelay = false;
        bool cancelled = false;
    };
    struct UpdateEntry {
        const void* target = nullptr;
        int priority = 0;
        Callback callback;
        bool cancelled = false;
    };

    void addTimer(std::shared_ptr<Timer> timer, bool paused);
    Timer* findTimer(const void* target, SEL_SCHEDULE selector, const std::string* key) const;
    void cancel(Timer& timer);
    void fire(Timer& timer, float dt);
    void tick(Timer& timer, float dt);
    void compact();

    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<UpdateEntry>> _updates, _pendingUpdates;
    // Live entries per target, so pause and cleanup of a target without entries is cheap.
    std::unordered_map<const void*, int> _entryCount;
    std::unordered_set<const void*> _paused;
    float _timeScale = 1;
    int _updating = 0;
    bool _needsCompact = false;
};

}  // namespace fe

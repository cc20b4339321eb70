/*
 * Plays several actions at once on one node. startWithTarget starts all members, then step or
 * update passes the time to those still marked Running. The step path ends each member as it
 * finishes, and the whole once none is running; update ends only members of no length and leaves
 * timed ones to stop(). After a member is stepped or updated, _run and _target are checked, and a
 * change ends the call at once.
 */
#include "Spawn.h"

#include "Log.h"

#include <algorithm>

namespace fe {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn();
    if (a->initWithActions(actions)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("Spawn: a member is missing (nullptr); no spawn built");
        return false;
    }
    // Members of 1, 3 and 2 seconds give 3; an empty list gives 0.
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        _actions.pushBack(a);
        longest = std::max(longest, a->getDuration());
    }
    // One state per action at the same index. Idle keeps stop() from stopping members that were
    // never started.
    _members.assign(actions.size(), Member::Idle);
    initWithDuration(longest);
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : _actions) copies.push_back(a->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _actions.at(i)->startWithTarget(target);
        _members[i] = Member::Running;
    }
}

void Spawn::finishMember(size_t i) {
    // Marked before the call, so that a stop() reached from within it passes this member by.
    _members[i] = Member::Over;
    _actions.at(i)->stop();
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (_members[i] == Member::Running) finishMember(i);
    ActionInterval::stop();
}

void Spawn::forgetTarget() {
    ActionInterval::forgetTarget();
    for (const auto& a : _actions) a->forgetTarget();
}

float Spawn::step(float dt) {
    if (dt < 0) dt = 0;
    if (_done) return dt;
    _elapsed += dt;
    // Shrinks to the least time that a finished member hands back. With dt = 0.5 and members that
    // have 0.1 and 0.4 seconds to go, they return 0.4 and 0.1, so 0.1 goes to the caller. With no
    // members the whole dt goes back.
    float left = dt;
    bool running = false;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_members[i] != Member::Running) continue;
        FiniteTimeAction* a = _actions.at(i);
        const unsigned run = _run;
        // Each member gets the full dt, not what the one before it left, because they run side by
        // side.
        float memberLeft = a->step(dt);
        if (_run != run || !_target) return 0;  // a call-back stopped us or removed the node
        if (a->isDone()) {
            finishMember(i);
            // The member that ended last this frame has used the most of it.
            left = std::min(left, memberLeft);
        } else {
            running = true;
        }
    }
    // A member still running has used the whole frame, so nothing is left to hand on.
    if (running) return 0;
    _elapsed = _duration;
    _done = true;
    return left;
}

void Spawn::update(float t) {
    const unsigned run = _run;
    // Seconds are needed for members shorter than the whole. In a spawn of 4 seconds, t = 0.5 is 2
    // seconds: a member of 2.5 seconds is shown at 0.8, and one of 1 second is held at 1.
    const float time = t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_members[i] != Member::Running) continue;
        FiniteTimeAction* a = _actions.at(i);
        const float length = a->getDuration();
        // A member of no length runs at the first update, whatever t is, and is then Over, so
        // later updates skip it. This also keeps a length of 0 out of the division below.
        if (length <= 0) {
            a->update(1);
            if (_run != run || !_target) return;
            finishMember(i);
            continue;
        }
        // The longest members follow the ease exactly (overshoot included); shorter ones
        // hold their end once the time has passed them.
        a->update(length >= _duration ? t : std::min(1.0f, time / length));
        if (_run != run || !_target) return;
    }
}

}  // namespace fe

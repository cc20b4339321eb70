/*
 * Plays a list of actions one at a time on one node. Driven by step, the current action gets the
 * frame time and what it leaves goes to the next; driven by update, a normalised time is turned
 * into seconds to find the action it falls in. Both paths share _current and _currentStarted;
 * _current only grows within a run, and startWithTarget resets it. After an action is stepped or
 * updated, _run and _target are checked before the loop goes on.
 */
#include "Sequence.h"

#include "Log.h"

#include <algorithm>

namespace fe {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence();
    if (a->initWithActions(actions)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    // Checked before anything is stored, since the loop below calls getDuration on each step.
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        log("Sequence: a step is missing (nullptr); no sequence built");
        return false;
    }
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        _actions.pushBack(a);
        // Steps of 1, 0 and 2 seconds get the starts 0, 1 and 1, with a total of 3.
        _starts.push_back(total);
        total += a->getDuration();
    }
    initWithDuration(total);
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : _actions) copies.push_back(a->clone());
    return Sequence::create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list is skipped.
    for (size_t i = _actions.size(); i-- > 0;) {
        FiniteTimeAction* r = _actions.at(i)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only a step that has started and not ended is stopped here, as finishCurrent has already
    // stopped the earlier ones.
    if (_currentStarted && _current < _actions.size()) _actions.at(_current)->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::forgetTarget() {
    ActionInterval::forgetTarget();
    // Earlier steps were started on the same node, so all are told, not just the current one.
    for (const auto& a : _actions) a->forgetTarget();
}

void Sequence::finishCurrent() {
    _actions.at(_current)->stop();
    _currentStarted = false;
    ++_current;
}

float Sequence::step(float dt) {
    if (dt < 0) dt = 0;
    if (_done) return dt;
    _elapsed += dt;
    // With steps of 0.3 and 0.5 seconds and dt = 0.4, the first hands back 0.1, and the second
    // starts and runs for 0.1 in the same frame.
    while (_current < _actions.size()) {
        FiniteTimeAction* a = _actions.at(_current);
        if (!_currentStarted) {
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        const unsigned run = _run;
        dt = a->step(dt);
        // A call-back may have stopped us or removed the node: touch nothing more.
        if (_run != run || !_target || !a->isDone()) return 0;
        finishCurrent();
    }
    _elapsed = _duration;
    _done = true;
    return dt;
}

void Sequence::update(float t) {
    const unsigned run = _run;
    const float time = t * _duration;
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* a = _actions.at(_current);
        const float begin = _starts[_current];
        const float length = a->getDuration();
        const bool last = _current + 1 == _actions.size();
        // An instant whose time has not come stays unstarted. From t = 1 on it runs in any case,
        // whatever rounding does to time.
        if (length <= 0 && time < begin && t < 1) return;
        if (!_currentStarted) {
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        // Instants happen once, when the time reaches them; a timed step ends when the
        // time passes its end, except the last, which an ease may carry beyond 1.
        if (length <= 0 || (!last && (time >= begin + length || t >= 1))) {
            // Brings the step to its end before leaving it, so a jump in t across several steps
            // still gives each its final state, in order.
            a->update(1);
            if (_run != run || !_target) return;
            finishCurrent();
            continue;
        }
        // With steps of 1 and 3 seconds, t = 0.5 is 2 seconds: the first step is ended and the
        // second gets (2 - 1) / 3, about 0.33. The length is above 0 here, since instants were
        // dealt with above.
        a->update(t == 1.0f ? 1.0f : (time - begin) / length);
        return;
    }
}

}  // namespace fe

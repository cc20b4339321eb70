/*
 * Plays one inner action a set number of times on the same node. It can be driven by step, which
 * carries the time left from one round into the next, or by update, which maps a normalised time
 * onto rounds. Both share _rounds and _innerRunning, which startRound and endRound keep in line
 * with the inner action.
 */
#include "Repeat.h"

#include "Log.h"

#include <algorithm>
#include <cmath>

namespace fe {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = new Repeat();
    if (a->initWithAction(action, times)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    _inner = action;
    _times = times;
    // Three rounds of a 0.5 second action make 1.5 seconds.
    initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat* Repeat::clone() const {
    return Repeat::create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _rounds = 0;
    _innerRunning = false;
}

void Repeat::startRound() {
    _inner->startWithTarget(_target);
    _innerRunning = true;
}

void Repeat::endRound() {
    // Cleared before the inner stop, so that a stop() reached from within that call does not stop
    // the inner action a second time.
    _innerRunning = false;
    _inner->stop();
    ++_rounds;
}

void Repeat::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::forgetTarget() {
    ActionInterval::forgetTarget();
    _inner->forgetTarget();
}

float Repeat::step(float dt) {
    if (dt < 0) dt = 0;
    if (_done) return dt;
    _elapsed += dt;
    while (_rounds < _times) {
        if (!_innerRunning) startRound();
        const unsigned run = _run;
        dt = _inner->step(dt);
        // A changed _run or a lost target means that this run is over, so its state must not be
        // touched; an unfinished round has used up the time.
        if (_run != run || !_target || !_inner->isDone()) return 0;
        endRound();
    }
    // _elapsed also counted the time beyond the end, which is handed back to the caller.
    _elapsed = _duration;
    _done = true;
    return dt;
}

void Repeat::update(float t) {
    if (_times == 0) return;
    const unsigned run = _run;
    const float rounds = t * static_cast<float>(_times);
    // With 4 rounds, t = 0.6 gives rounds = 2.4 and passed = 2, so two rounds are ended and the
    // third is shown at 0.4. The lower limit of 0 is needed because converting a negative float to
    // unsigned is undefined.
    const unsigned passed =
        t >= 1 ? _times : static_cast<unsigned>(std::max(0.0f, std::floor(rounds)));
    while (_rounds < passed && _target) {
        if (!_innerRunning) startRound();
        _inner->update(1);
        if (_run != run || !_target) return;
        endRound();
    }
    // A round of no length has no state between start and end, so it runs only in the loop above.
    if (_run != run || _rounds >= _times || !_target || _inner->getDuration() <= 0) return;
    if (!_innerRunning) startRound();
    _inner->update(rounds - static_cast<float>(_rounds));
}

}  // namespace fe

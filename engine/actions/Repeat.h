#pragma once
#include "ActionInterval.h"
#include "RefPtr.h"

namespace fe {

// Runs an action a number of times, each round started afresh on the node (a repeated
// MoveBy moves that many times) and ended exactly, the time beyond one round carried
// into the next.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void forgetTarget() override;
    float step(float dt) override;
    // Under an ease: rounds that the time has passed are ended in order.
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }
    // Rounds ended so far in the present run.
    unsigned getRoundsDone() const { return _rounds; }

private:
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    void startRound();
    void endRound();

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _rounds = 0;
    bool _innerRunning = false;
};

}  // namespace fe

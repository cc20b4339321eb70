#pragma once
#include "Action.h"
#include "FiniteTimeAction.h"
#include "RefPtr.h"

namespace fe {

// Runs an action round after round until stopped; the time beyond the end of one round
// goes into the next, so the rounds keep their rhythm whatever the frame times.
// A round of no length runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void forgetTarget() override;
    bool isDone() const override { return false; }
    float step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    // Rounds ended since the action started.
    unsigned getRoundsDone() const { return _rounds; }

private:
    bool initWithAction(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _rounds = 0;
    bool _innerRunning = false;
};

}  // namespace fe

#pragma once
#include "Ref.h"

namespace fe {

class Node;

// Tag of an action that nobody asked to find again.
constexpr int kActionTagInvalid = -1;

// Something that changes a node over time. The action manager steps every running
// action once a frame; an action consumes the time it needs and hands back what it did
// not use, so the next step of a sequence starts in the same frame.
class Action : public Ref {
public:
    // A fresh copy that has not started yet (the same settings, no target).
    virtual Action* clone() const = 0;
    // The action that undoes this one, autoreleased, or nullptr when there is none.
    virtual Action* reverse() const = 0;

    // Called once when the action starts running on a node.
    virtual void startWithTarget(Node* target);
    // Called when the action is over (finished, or a composite moving past it).
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds; returns the time left over once finished (0 while running).
    virtual float step(float dt) = 0;
    // Shows the state at normalised time t (0 = start, 1 = end; eases may overshoot).
    virtual void update(float t) {}

    // Drops the target without the effects of stop(): the manager calls it when the
    // action is removed, so a composite stepping in a call-back notices at once.
    virtual void forgetTarget() {
        _target = nullptr;
        ++_run;
    }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;          // not owned: the node owns its running actions
    Node* _originalTarget = nullptr;  // the node the action was last started on
    int _tag = kActionTagInvalid;
    // Changes whenever the action starts or loses its target. A composite compares it
    // around each step of a member: a call-back that stopped the action, or stopped and
    // ran it again, leaves a different number, and the old step must touch nothing more.
    unsigned _run = 0;
};

}  // namespace fe

#pragma once
#include "ActionInterval.h"
#include "RefPtr.h"

namespace fe {

// Runs an inner action through a curve of its time. Every curve starts at exactly 0 and
// ends at exactly 1, so an eased action ends where the plain one would.
class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void forgetTarget() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner.get(); }
    // The curve: eased time for plain time t in (0, 1).
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

// How far the back eases swing past their ends (about 10 % of the way).
constexpr float kBackOvershoot = 1.70158f;

// The factory and copy of an ease without settings.
template <class Self>
class PlainEase : public ActionEase {
public:
    // nullptr inner action: logs and returns nullptr.
    static Self* create(ActionInterval* action) {
        auto* a = new Self();
        if (a->initWithAction(action)) return autoreleased(a);
        delete a;
        return nullptr;
    }
    ActionEase* clone() const override { return Self::create(_inner->clone()); }
};

}  // namespace fe

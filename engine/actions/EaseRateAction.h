#pragma once
#include "ActionEase.h"

namespace fe {

// An ease whose curve has a rate (the power of the polynomial eases).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    bool initWithAction(ActionInterval* action, float rate) {
        _rate = rate;
        return ActionEase::initWithAction(action);
    }

    float _rate = 1;
};

// The factory and copy of an ease with a rate.
template <class Self>
class RatedEase : public EaseRateAction {
public:
    // nullptr inner action: logs and returns nullptr.
    static Self* create(ActionInterval* action, float rate) {
        auto* a = new Self();
        if (a->initWithAction(action, rate)) return autoreleased(a);
        delete a;
        return nullptr;
    }
    ActionEase* clone() const override { return Self::create(_inner->clone(), _rate); }
};

}  // namespace fe

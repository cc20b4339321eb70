#pragma once
#include "ActionInstant.h"
#include "RefPtr.h"

#include <functional>

namespace fe {

// Call-back selectors: an object plus one of its member functions.
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);

#define callfunc_selector(method) static_cast<::fe::SEL_CallFunc>(&method)
#define callfuncN_selector(method) static_cast<::fe::SEL_CallFuncN>(&method)
#define callfuncND_selector(method) static_cast<::fe::SEL_CallFuncND>(&method)

// Calls a function at once. The object of a member call-back is kept alive until the
// action is released, so a call-back never lands on a deleted object. The call-back may
// remove or stop the node and run new actions on it: the steps after it then do not run
// and the new actions start with the next frame.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create(static_cast<Ref*>(target), static_cast<SEL_CallFunc>(method));
    }
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    // Calling again is its own undo: returns a copy.
    CallFunc* reverse() const override;
    void update(float t) override;

    Ref* getTargetCallback() const { return _callbackTarget.get(); }

protected:
    // Runs the call-back; the subclasses pass the node along.
    virtual void execute();

    RefPtr<Ref> _callbackTarget;

private:
    SEL_CallFunc _selector = nullptr;
    std::function<void()> _function;
};

}  // namespace fe

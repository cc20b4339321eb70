/*
 * Declares a call-back action whose function takes the running node, given as a member function or
 * a std::function.
 */
#pragma once
#include "CallFunc.h"

namespace fe {

// Calls a function with the node that runs the action.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        // The narrowing to a Ref member pointer holds because the object passed along is a T.
        return create(static_cast<Ref*>(target), static_cast<SEL_CallFuncN>(method));
    }
    static CallFuncN* create(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

protected:
    void execute() override;

private:
    // Separate from the private fields of the same names in CallFunc, which stay empty here.
    SEL_CallFuncN _selector = nullptr;
    std::function<void(Node*)> _function;
};

}  // namespace fe

/*
 * Runs a stored call-back, which is either a std::function or an object with a member function;
 * each create() fills one of the two forms. update() ignores its time and hands over to execute(),
 * which subclasses override to pass more arguments.
 */
#include "CallFunc.h"

#include "Log.h"

namespace fe {

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    if (!target || !selector) {
        log("CallFunc: no object or no function to call");
        return nullptr;
    }
    auto* a = new CallFunc();
    a->_callbackTarget = target;
    a->_selector = selector;
    return autoreleased(a);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        log("CallFunc: no function to call");
        return nullptr;
    }
    auto* a = new CallFunc();
    a->_function = std::move(function);
    return autoreleased(a);
}

CallFunc* CallFunc::clone() const {
    return _function ? CallFunc::create(_function) : CallFunc::create(_callbackTarget, _selector);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float t) {
    execute();
}

void CallFunc::execute() {
    // Held for the call: the call-back may drop the last other reference to its object.
    RefPtr<Ref> keep = _callbackTarget;
    if (_function) {
        // The local copy keeps the callable and its captures alive if the call releases this
        // action.
        auto function = _function;
        function();
    } else if (keep && _selector) {
        (keep.get()->*_selector)();
    }
}

}  // namespace fe

/*
 * Runs a call-back that receives the node. Creation and copying mirror CallFunc, while update() is
 * inherited and reaches the execute() here.
 */
#include "CallFuncN.h"

#include "Log.h"

namespace fe {

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    if (!target || !selector) {
        log("CallFuncN: no object or no function to call");
        return nullptr;
    }
    auto* a = new CallFuncN();
    a->_callbackTarget = target;
    a->_selector = selector;
    return autoreleased(a);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    if (!function) {
        log("CallFuncN: no function to call");
        return nullptr;
    }
    auto* a = new CallFuncN();
    a->_function = std::move(function);
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const {
    return _function ? CallFuncN::create(_function) : CallFuncN::create(_callbackTarget, _selector);
}

void CallFuncN::execute() {
    // Keeps the object alive through the call even if the call-back releases this action.
    RefPtr<Ref> keep = _callbackTarget;
    Node* node = _target;
    if (_function) {
        // Copied for the same reason: _function would be destroyed together with the action while
        // it is still running.
        auto function = _function;
        function(node);
    } else if (keep && _selector) {
        (keep.get()->*_selector)(node);
    }
}

}  // namespace fe

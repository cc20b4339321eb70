/*
 * Calls a member function with the running node and a raw data pointer that is merely stored and
 * handed on.
 */
#include "CallFuncND.h"

#include "Log.h"

namespace fe {

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    if (!target || !selector) {
        log("CallFuncND: no object or no function to call");
        return nullptr;
    }
    auto* a = new CallFuncND();
    a->_callbackTarget = target;
    a->_selector = selector;
    a->_data = data;
    return autoreleased(a);
}

CallFuncND* CallFuncND::clone() const {
    // The copy shares the data pointer, so the data has to outlast the calls of both.
    return CallFuncND::create(_callbackTarget, _selector, _data);
}

void CallFuncND::execute() {
    RefPtr<Ref> keep = _callbackTarget;
    (keep.get()->*_selector)(_target, _data);
}

}  // namespace fe

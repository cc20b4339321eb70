#pragma once
#include "CallFunc.h"

namespace fe {

// Calls a member function with the node that runs the action and a data pointer, which
// the action does not own (the caller keeps what it points to alive until the call).
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    template <class T>
    static CallFuncND* create(T* target, void (T::*method)(Node*, void*), void* data) {
        return create(static_cast<Ref*>(target), static_cast<SEL_CallFuncND>(method), data);
    }

    CallFuncND* clone() const override;
    CallFuncND* reverse() const override { return clone(); }
    void* getData() const { return _data; }

protected:
    void execute() override;

private:
    SEL_CallFuncND _selector = nullptr;
    void* _data = nullptr;
};

}  // namespace fe

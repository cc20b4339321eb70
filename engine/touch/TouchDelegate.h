#pragma once

namespace fe {

class Ref;
class Touch;

// Receives touches from the TouchDispatcher.
//
// A targeted handler sees each touch's began and, when it returns true there (claims
// the touch), that touch's moved, ended or cancelled. A standard handler observes every
// touch that no swallowing handler claimed; its began return value is ignored.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
    // The object to keep alive while a call runs (a handler may drop the last reference
    // to itself from inside its own handler), or nullptr.
    virtual Ref* touchDelegateOwner() { return nullptr; }
};

// Receives the back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual Ref* keypadDelegateOwner() { return nullptr; }
};

}  // namespace fe

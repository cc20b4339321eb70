#pragma once
#include "Node.h"
#include "TouchDelegate.h"

namespace fe {

// A screen-sized node that can take touches and the back key.
//
// With touch enabled, the layer registers a targeted handler while it is on stage
// (priority 0 unless set; it swallows the touches it claims unless told otherwise):
// onTouchBegan returns true to claim a touch, and the claimer alone then gets that
// touch's moved, ended or cancelled. With the keypad enabled, keyBackClicked() hears the
// back key while the layer is on stage.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;
    std::string getClassName() const override { return "Layer"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // Lower numbers are asked first (popups and overlays use -1000 and below).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return _touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return _swallowsTouches; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keypadEnabled; }

    void onEnter() override;
    void onExit() override;

    Ref* touchDelegateOwner() override { return this; }
    Ref* keypadDelegateOwner() override { return this; }

protected:
    Layer() = default;
    // Registers the touch handler; a subclass may register differently.
    virtual void registerWithTouchDispatcher();
    void unregisterTouch();

    bool _touchEnabled = false;
    bool _keypadEnabled = false;
    bool _swallowsTouches = true;
    int _touchPriority = 0;
};

}  // namespace fe

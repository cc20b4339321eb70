#pragma once
#include "Node.h"
#include "TouchDelegate.h"

namespace fe {

// How a touch-enabled layer hears touches.
enum class TouchMode {
    OneByOne,   // targeted: the layer claims a touch in onTouchBegan and alone hears the rest
    AllAtOnce,  // standard: the layer observes every touch no swallowing claimer took
};

// A screen-sized node that can take touches and the back key.
//
// With touch enabled, the layer registers a handler while it is on stage (priority 0
// unless set). One by one (the default), it swallows the touches it claims unless told
// otherwise: onTouchBegan returns true to claim a touch, and the claimer alone then gets
// that touch's moved, ended or cancelled. All at once, it only observes. With the keypad enabled,
// keyBackClicked() hears the back key while the layer is on stage.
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
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return _touchMode; }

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
    // Registers afresh when on stage with touch on, so a new setting takes effect at once.
    void reregisterTouch();

    bool _touchEnabled = false;
    bool _keypadEnabled = false;
    bool _swallowsTouches = true;
    int _touchPriority = 0;
    TouchMode _touchMode = TouchMode::OneByOne;
};

}  // namespace fe

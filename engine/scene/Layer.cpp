/*
 * Connects a screen-sized node to the touch and keypad dispatcher. The setters store their value
 * and touch the dispatcher only while the layer is running; onEnter registers from the stored
 * values and onExit undoes it. Settings can therefore be changed off stage and take effect on the
 * next entry.
 */
#include "Layer.h"

#include "Director.h"
#include "TouchDispatcher.h"

namespace fe {

namespace {
TouchDispatcher& dispatcher() {
    return *Director::getInstance().getTouchDispatcher();
}
}  // namespace

Layer* Layer::create() {
    Layer* l = new Layer();
    if (l->init()) return autoreleased(l);
    delete l;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // Position places the lower-left corner, so (0, 0) covers the screen, while scaling and
    // rotation still turn about the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer::~Layer() {
    // Covers a layer destroyed without onExit, which would leave the dispatcher with a dangling
    // delegate.
    unregisterTouch();
    dispatcher().removeKeypadDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    // The swallow setting is passed on only for one-by-one touches.
    if (_touchMode == TouchMode::AllAtOnce)
        dispatcher().addStandardDelegate(this, _touchPriority);
    else
        dispatcher().addTargetedDelegate(this, _touchPriority, _swallowsTouches);
}

void Layer::reregisterTouch() {
    if (!_running || !_touchEnabled) return;
    // The old registration goes first, so the layer is not left registered under its former mode
    // or settings.
    unregisterTouch();
    registerWithTouchDispatcher();
}

void Layer::unregisterTouch() {
    dispatcher().removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!_running) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    // Moved rather than registered afresh, so a touch the layer holds still ends here.
    if (_running && _touchEnabled && dispatcher().hasDelegate(this))
        dispatcher().setPriority(priority, this);
    else
        reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    reregisterTouch();
}

void Layer::setTouchMode(TouchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    reregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    if (!_running) return;
    if (enabled)
        dispatcher().addKeypadDelegate(this);
    else
        dispatcher().removeKeypadDelegate(this);
}

void Layer::onEnter() {
    // Registered before the children enter, so a child layer of equal priority, which
    // registers later, is asked first.
    if (_touchEnabled) registerWithTouchDispatcher();
    if (_keypadEnabled) dispatcher().addKeypadDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Handlers go before Node::onExit takes the children off stage, the same order as in onEnter.
    if (_touchEnabled) unregisterTouch();
    if (_keypadEnabled) dispatcher().removeKeypadDelegate(this);
    Node::onExit();
}

}  // namespace fe

/*
 * Holds what a menu item does when activated and decides whether a point lies on it. An action can
 * be a target with a member function, a std::function, or both; activate() runs the target first.
 * The selected and enabled states are plain flags here, which subclasses extend with a change of
 * looks.
 */
#include "MenuItem.h"

#include "Log.h"

namespace fe {

MenuItem* MenuItem::create() {
    return create(nullptr, nullptr);
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = new MenuItem();
    if (item->initWithTarget(target, selector)) return autoreleased(item);
    delete item;
    return nullptr;
}

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = new MenuItem();
    if (item->initWithCallback(std::move(callback))) return autoreleased(item);
    delete item;
    return nullptr;
}

bool MenuItem::init() {
    return initWithTarget(nullptr, nullptr);
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    // Node::init() is named explicitly because this class's init() calls back into this method and
    // would recurse without end.
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setTarget(target, selector);
    return true;
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!initWithTarget(nullptr, nullptr)) return false;
    _callback = std::move(callback);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    FE_ASSERT(!target == !selector, "MenuItem: a target needs a selector and the other way round");
    // Stores both halves or neither: a target without a selector, or the reverse, leaves both
    // null, so activate() skips the pair.
    _target = selector ? target : nullptr;
    _selector = target ? selector : nullptr;
}

void MenuItem::setCallback(Callback callback) {
    _callback = std::move(callback);
}

void MenuItem::activate() {
    if (!_enabled) return;
    // A handler may drop the last other reference to the item; this one keeps _callback and the
    // sender valid until both calls are done.
    RefPtr<MenuItem> keepAlive(this);
    if (_target && _selector) (_target->*_selector)(this);
    if (_callback) {
        Callback call = _callback;  // the call may replace the item's call-back
        call(this);
    }
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

bool MenuItem::containsWorldPoint(Point world) const {
    // An item flattened to nothing (scale 0, as buttons wait before growing in) covers no
    // point; its transform has no inverse to test the point with.
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    // Testing in the item's own space takes its rotation and scale, and those of its ancestors,
    // into account.
    return Rect(Point(), _contentSize).containsPoint(convertToNodeSpace(world));
}

}  // namespace fe

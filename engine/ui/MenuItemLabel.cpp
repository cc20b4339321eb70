/*
 * Shows a label as a menu item, zooming the whole item while it is pressed and tinting the label
 * while it is disabled. Two saved values make this reversible: _originalScale, taken when a press
 * starts, and _colorBackup, taken when the label is set or the item disabled. The zoom runs as a
 * tagged action, so each step can find or stop the one before it.
 */
#include "MenuItemLabel.h"

#include "LabelTTF.h"
#include "Log.h"
#include "ScaleTo.h"

namespace fe {

namespace {
constexpr float kZoomSeconds = 0.1f;
constexpr float kZoomFactor = 1.2f;
}  // namespace

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return create(label, nullptr, nullptr);
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    MenuItemLabel* item = new MenuItemLabel();
    if (item->initWithLabel(label, target, selector)) return autoreleased(item);
    delete item;
    return nullptr;
}

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    MenuItemLabel* item = create(label, nullptr, nullptr);
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector) {
    FE_ASSERT(label, "MenuItemLabel: null label");
    if (!label || !initWithTarget(target, selector)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    // setLabel() returns nothing and refuses a label that already has a parent, so the field shows
    // whether it was accepted.
    return _label != nullptr;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) return;
    if (!label || label->getParent()) {
        FE_ASSERT(false, "MenuItemLabel: the label is null or already has a parent");
        return;
    }
    // Detaches the old label first; the override of removeChild() clears _label on the way.
    if (_label) removeChild(_label, true);
    _label = label;
    _label->setAnchorPoint(Point());
    _label->setPosition(Point());
    addChild(_label);
    _colorBackup = _label->getColor();
    setContentSize(_label->getContentSize());
}

void MenuItemLabel::removeChild(Node* child, bool cleanup) {
    if (child && child == _label) _label = nullptr;
    MenuItem::removeChild(child, cleanup);
}

void MenuItemLabel::setString(const std::string& text) {
    auto* ttf = dynamic_cast<LabelTTF*>(_label);
    FE_ASSERT(ttf, "MenuItemLabel::setString: the label is not a TrueType label");
    if (!ttf) return;
    ttf->setString(text);
    // The new text may be wider or narrower, and the touch test uses the item's size.
    setContentSize(ttf->getContentSize());
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    _disabledColor = color;
    if (!_enabled && _label) _label->setColor(color);
}

void MenuItemLabel::zoomTo(float scale) {
    // Stops the running zoom so that two actions don't pull the scale in different directions.
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(kZoomSeconds, scale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    // On a lifted finger the menu has just called unselected(), which starts a zoom back; the item
    // jumps to its resting scale before its handler runs.
    stopActionByTag(kZoomActionTag);
    setScale(_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // During a zoom the current scale is not the resting one. Pressed again at 1.1 on the way back
    // to 1, the item would otherwise take 1.1 as its rest and grow to 1.32.
    if (!getActionByTag(kZoomActionTag)) _originalScale = getScale();
    zoomTo(_originalScale * kZoomFactor);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    zoomTo(_originalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // An unchanged state must not reach the code below: disabling twice would save the disabled
    // colour as the backup and lose the real one.
    if (_enabled == enabled || !_label) {
        MenuItem::setEnabled(enabled);
        return;
    }
    if (enabled) {
        _label->setColor(_colorBackup);
    } else {
        _colorBackup = _label->getColor();
        _label->setColor(_disabledColor);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace fe

/*
 * Keeps up to three images as children and shows the one that fits the item's state. The setters
 * all go through replaceImage(), which swaps the child and its slot together, and every change of
 * state or image ends in updateImagesVisibility(). The slots are plain pointers into the child
 * list, so removeChild() has to clear them when an image leaves.
 */
#include "MenuItemSprite.h"

#include "Log.h"

namespace fe {

namespace {
// Tags the images carry among the item's children.
constexpr int kNormalTag = 0x4E4F524D, kSelectedTag = 0x53454C44, kDisabledTag = 0x44495341;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                       SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, target, selector))
        return autoreleased(item);
    delete item;
    return nullptr;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    MenuItemSprite* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    FE_ASSERT(normal, "MenuItemSprite: the normal image is required");
    if (!normal || !initWithTarget(target, selector)) return false;
    // The normal image also sets the item's size; the other two may be null and then leave their
    // slots empty.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Takes the slot by reference, so the same steps serve all three images. A null image empties the
// slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    // A node can have one parent, so an image in use elsewhere is turned down and the slot keeps
    // what it had.
    if (image && image->getParent()) {
        FE_ASSERT(false, "MenuItemSprite: the image already has a parent");
        return;
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Point());
        image->setPosition(Point());
        addChild(image, 0, tag);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image, kNormalTag);
    // Reads the slot, not the argument: after a refused image the size still matches the old one,
    // and with no normal image the last size stays.
    if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, kDisabledTag);
}

void MenuItemSprite::updateImagesVisibility() {
    // Starts from the normal image and lets a state override it if that state has an image. An
    // item disabled while selected shows the disabled image, or the normal one if there is none,
    // because the selected image also needs _enabled.
    Node* shown = _normal;
    if (!_enabled && _disabled) shown = _disabled;
    if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::removeChild(Node* child, bool cleanup) {
    // The slot is cleared before the node is detached, since detaching may destroy it and leave
    // the pointer dangling.
    for (Node** slot : {&_normal, &_selectedImage, &_disabled})
        if (child && *slot == child) *slot = nullptr;
    MenuItem::removeChild(child, cleanup);
}

void MenuItemSprite::selected() {
    // The base class sets _selected first, because the choice of image reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The flag has to change first here too, or the image would follow the old state.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace fe

/*
 * Builds the three images of a sprite item from picture files or sprite frames and hands them to
 * MenuItemSprite, which places, shows and owns them. The file path goes through
 * initWithNormalImage() and needs a normal picture; an item made by init() starts without images
 * and gets them from the frame setters.
 */
#include "MenuItemImage.h"

#include "Log.h"
#include "Sprite.h"

namespace fe {

namespace {
// The sprite of a picture file, or nullptr for an empty name (a missing file is logged
// by the sprite).
Sprite* spriteOfFile(const std::string& file) {
    // A null result is a valid answer for the selected and disabled images: initWithNormalSprite()
    // then leaves those slots empty.
    return file.empty() ? nullptr : Sprite::create(file);
}

Sprite* spriteOfFrame(SpriteFrame* frame, const char* which) {
    if (!frame) {
        // The setters skip a null sprite. Passing it on to setNormalImage() and its siblings would
        // remove the present image instead of keeping it.
        log("MenuItemImage: no sprite frame for the %s image; it stays as it was", which);
        return nullptr;
    }
    return Sprite::createWithSpriteFrame(frame);
}
}  // namespace

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage();
    if (item->init()) return autoreleased(item);
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target,
                                     SEL_MenuHandler selector) {
    auto* item = new MenuItemImage();
    if (item->initWithNormalImage(normal, selected, disabled, target, selector))
        return autoreleased(item);
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    // The item is made without a target, and the call-back is added once creation has succeeded.
    MenuItemImage* item = create(normal, selected, "", nullptr, nullptr);
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItemImage::init() {
    if (!initWithTarget(nullptr, nullptr)) return false;
    // initWithNormalSprite() switches cascading on for items with pictures; this path never gets
    // there, so it does the same for images added later.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target,
                                        SEL_MenuHandler selector) {
    FE_ASSERT(!normal.empty(), "MenuItemImage: the normal picture is required");
    Sprite* normalSprite = spriteOfFile(normal);
    // Gives up before the other two sprites are made, since an item without its normal picture is
    // refused anyway.
    if (!normalSprite) return false;
    return initWithNormalSprite(normalSprite, spriteOfFile(selected), spriteOfFile(disabled),
                                target, selector);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // setNormalImage() also resizes the item to the new sprite, which changes the area that takes
    // touches; the selected and disabled setters leave the size alone.
    if (Sprite* s = spriteOfFrame(frame, "normal")) setNormalImage(s);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (Sprite* s = spriteOfFrame(frame, "selected")) setSelectedImage(s);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (Sprite* s = spriteOfFrame(frame, "disabled")) setDisabledImage(s);
}

}  // namespace fe

#pragma once
#include "MenuItemSprite.h"

#include <string>

namespace fe {

class SpriteFrame;

// A menu item whose normal, selected and disabled images are sprites made from picture
// files or sprite frames. Buttons built on it may start empty and take their pictures
// from frames afterwards (the item then takes the normal frame's size).
class MenuItemImage : public MenuItemSprite {
public:
    // An item without images yet.
    static MenuItemImage* create();
    // Empty names leave that image out; nullptr (logged) when the normal picture is
    // missing.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Ref* target, SEL_MenuHandler selector);
    template <typename T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (T::*selector)(Ref*)) {
        return create(normal, selected, static_cast<Ref*>(target),
                      static_cast<SEL_MenuHandler>(selector));
    }
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback);
    bool init() override;
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, Ref* target, SEL_MenuHandler selector);
    std::string getClassName() const override { return "MenuItemImage"; }

    // Each replaces that image with a sprite of the frame; a null frame is logged and
    // changes nothing.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

protected:
    MenuItemImage() = default;
};

}  // namespace fe

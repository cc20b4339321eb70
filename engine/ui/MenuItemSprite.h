#pragma once
#include "MenuItem.h"

namespace fe {

// A menu item shown by one of three images: normal, selected (while pressed) and
// disabled; a missing selected or disabled image falls back to the normal one. The
// images are the item's children, placed at its bottom-left corner; the item takes the
// normal image's size. Colour and opacity cascade to the images.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);
    std::string getClassName() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // An image taken away by hand (removeAllChildren, say) leaves its slot empty.
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    // Children, so owned through the child list.
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace fe

#pragma once
#include "MenuItem.h"

namespace fe {

// A menu item showing a label node (TrueType or character-map). Pressing it zooms the
// label to 1.2 times its scale; a disabled item tints it with the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label, Callback callback);
    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);
    std::string getClassName() const override { return "MenuItemLabel"; }

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    // Changes the text of a TrueType label.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // A label taken away by hand leaves the item without one.
    void removeChild(Node* child, bool cleanup = true) override;

    static constexpr int kZoomActionTag = 0xC0C0;

protected:
    MenuItemLabel() = default;
    void zoomTo(float scale);

    Node* _label = nullptr;  // a child
    Color3B _disabledColor{126, 126, 126};
    Color3B _colorBackup = Color3B::WHITE;
    float _originalScale = 1;
};

}  // namespace fe

#pragma once
#include "Layer.h"
#include "MenuItem.h"

#include <initializer_list>
#include <vector>

namespace fe {

// Menus take touches before ordinary layers.
constexpr int kMenuHandlerPriority = -128;

// A layer of menu items. A touch that starts on an enabled, visible item selects it;
// moving the finger off unselects it and onto another item selects that one; lifting
// the finger activates the item still selected. A menu that is disabled, hidden (or
// under a hidden ancestor) or already tracking a finger takes no touch. The menu
// starts at the centre of the screen, placed by its bottom-left corner.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    std::string getClassName() const override { return "Menu"; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    MenuItem* getSelectedItem() const { return _selectedItem.get(); }

    // Lines the items up through the menu's origin with padding between them.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    Menu() = default;
    // The topmost enabled, visible item under the touch, or nullptr.
    MenuItem* itemForTouch(const Touch* touch) const;
    void dropSelection();

    bool _enabled = true;
    bool _tracking = false;
    RefPtr<MenuItem> _selectedItem;
};

}  // namespace fe

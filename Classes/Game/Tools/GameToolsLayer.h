#pragma once
#include "ItemIconLayer.h"
#include "Layer.h"
#include "Menu.h"
#include "RefPtr.h"

class GamePlayLayer;
class GemsLayer;
class GemsPoolLayer;
class ItemModel;
class Resource;

// The toolbox of the play screen: cannon, laser and shuffle side by side. A tap uses the
// booster through the play screen, offers a pack when none is held, or shakes the icon
// when the booster would find nothing to act on. The laser opens at level 8, the shuffle
// at level 12.
class GameToolsLayer : public fe::Layer {
public:
    static constexpr int kIconCount = 3;
    static constexpr int kLaserLevel = 8;
    static constexpr int kShuffleLevel = 12;

    // Returns an autoreleased toolbox, hidden, showing the player's inventory.
    static GameToolsLayer* create();
    bool init() override;
    std::string getClassName() const override { return "GameToolsLayer"; }
    // The toolbox lives as long as the play screen, but boosters also change on the map
    // (the lucky wheel): whenever it comes on stage it shows the inventory as it is now.
    void onEnter() override;

    // Not retained: the play screen owns the toolbox. Without one a tap does nothing.
    void setGameLayer(GamePlayLayer* gameLayer) { _gameLayer = gameLayer; }
    GamePlayLayer* gameLayer() const { return _gameLayer; }
    // Opens the icons the level has reached and greys the others.
    void setLevelIndex(int level);
    // Taps are heard only while enabled.
    void setEnable(bool enabled);
    bool isEnable() const { return _menu->isEnabled(); }
    // Every icon shows its booster's count again.
    void reloadItems();
    // The icon of that booster shows its count again and pulses.
    void reloadItem(ItemModel* item);
    // The icons' tap.
    void itemSelected(fe::Ref* sender);

    fe::Menu* menu() const { return _menu.get(); }
    ItemIconLayer* icon(int index) const { return _icons[index].get(); }

protected:
    GameToolsLayer() = default;
    // The play screen's board and tray, asked whether a booster has anything to act on.
    // Virtual so a test can stage a board and a tray of its own.
    virtual GemsLayer* gemsLayer() const;
    virtual GemsPoolLayer* gemsPoolLayer() const;

private:
    // The inventory's booster of eid index + 1, or nullptr (logged).
    static Resource* inventoryResource(int index);

    fe::RefPtr<fe::Menu> _menu;
    fe::RefPtr<ItemIconLayer> _icons[kIconCount];
    GamePlayLayer* _gameLayer = nullptr;  // not owned
};

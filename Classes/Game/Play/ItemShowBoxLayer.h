#pragma once
#include "ItemModel.h"
#include "Layer.h"
#include "RefPtr.h"
#include "Sprite.h"

// The framed picture of a booster or a pack in the popups: the item's big icon bobbing
// in front of a turning light, and the pack size in the corner. The box is as large as
// its frame picture.
class ItemShowBoxLayer : public fe::Layer {
public:
    // Returns an autoreleased box showing the cannon with a pack of two until an item is
    // given.
    static ItemShowBoxLayer* create();
    bool init() override;
    std::string getClassName() const override { return "ItemShowBoxLayer"; }

    // Shows the item's icon and pack size; the box keeps the item.
    void setItem(ItemModel* item);
    ItemModel* item() const { return _item.get(); }
    void hideNumber();
    // The light and the icon move whenever the box is on stage, also after it was taken
    // off with clean-up (the game-over popup is shown again and again).
    void onEnter() override;

    fe::Sprite* iconSprite() const { return _icon.get(); }
    fe::Sprite* lightSprite() const { return _light.get(); }
    fe::Sprite* numberSprite() const { return _number.get(); }

private:
    ItemShowBoxLayer() = default;
    void startIdleMotion();

    fe::RefPtr<ItemModel> _item;
    fe::RefPtr<fe::Sprite> _icon;
    fe::RefPtr<fe::Sprite> _light;
    fe::RefPtr<fe::Sprite> _number;
};

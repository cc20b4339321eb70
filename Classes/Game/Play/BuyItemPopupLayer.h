#pragma once
#include "BaseButton.h"
#include "IGamePlayLayer.h"
#include "ItemModel.h"
#include "ItemShowBoxLayer.h"
#include "LabelTTF.h"
#include "Layer.h"
#include "LayerColor.h"
#include "LevelNormalButton.h"
#include "Menu.h"
#include "RefPtr.h"
#include "Sprite.h"

// The offer of one pack of a booster or of lives, amid twinkling stars. Its main button
// adds the pack to the player's stock; its close button dismisses it, and every so many
// closes (an online setting) makes room for an interstitial advertisement. While it is up
// it takes every touch, so nothing underneath reacts. Built for each offer; it removes
// itself when it has shrunk away.
class BuyItemPopupLayer : public fe::Layer {
public:
    // Above the game-over popup (-1000) and its buttons (-1001).
    static constexpr int kTouchPriority = -1001;
    static constexpr int kMenuTouchPriority = -1002;
    static constexpr float kStarInterval = 0.7f;

    // Returns an autoreleased popup as large as the screen, or nullptr when its buttons'
    // pictures are missing.
    static BuyItemPopupLayer* create();
    bool init() override;
    std::string getClassName() const override { return "BuyItemPopupLayer"; }

    // The popup keeps the item it offers.
    void setItem(ItemModel* item);
    ItemModel* item() const { return _item.get(); }
    // Told when a pack was added; none when the offer comes from the map. Not owned.
    void setGameLayer(IGamePlayLayer* gameLayer) { _gameLayer = gameLayer; }
    IGamePlayLayer* gameLayer() const { return _gameLayer; }

    // Grows in and starts the stars, a burst every 0.7 s while the popup is up.
    void appear();
    // Shrinks away (buttons off) and then leaves its parent.
    void disappear();
    void disappearDidFinish();
    void btnCloseClick();
    void btnBuyClick();
    void generateStars();

    // Closes with the close button in this process, counted over every booster popup.
    static int popupBuyLifeCount() { return m_popupBuyLifeCount; }

    // Asks for touches again ahead of whatever came on stage after it at the same
    // priority (the game-over popup's buttons, shown while the offer is up).
    void takeTouchesFirst() { reregisterTouch(); }

    bool onTouchBegan(fe::Touch* touch) override;
    void onTouchEnded(fe::Touch* touch) override;

    fe::Layer* container() const { return _container.get(); }
    fe::LayerColor* dimLayer() const { return _dimLayer.get(); }
    fe::Sprite* background() const { return _background.get(); }
    fe::Menu* menu() const { return _menu.get(); }
    BaseButton* closeButton() const { return _closeButton.get(); }
    LevelNormalButton* mainButton() const { return _mainButton.get(); }
    fe::LabelTTF* nameLabel() const { return _nameLabel.get(); }
    fe::LabelTTF* descriptionLabel() const { return _descriptionLabel.get(); }
    ItemShowBoxLayer* itemBox() const { return _itemBox.get(); }

private:
    BuyItemPopupLayer() = default;
    bool initContents();
    void starTick(float dt);
    void addPack();
    static void countClose();

    IGamePlayLayer* _gameLayer = nullptr;  // not owned; set by the opener
    fe::RefPtr<ItemModel> _item;
    fe::RefPtr<fe::Layer> _container;
    fe::RefPtr<fe::LayerColor> _dimLayer;
    fe::RefPtr<fe::Sprite> _background;
    fe::RefPtr<fe::Menu> _menu;
    fe::RefPtr<BaseButton> _closeButton;
    fe::RefPtr<LevelNormalButton> _mainButton;
    fe::RefPtr<fe::LabelTTF> _nameLabel;
    fe::RefPtr<fe::LabelTTF> _descriptionLabel;
    fe::RefPtr<ItemShowBoxLayer> _itemBox;

    static int m_popupBuyLifeCount;
};

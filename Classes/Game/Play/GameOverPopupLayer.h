#pragma once
#include "BasePopupLayer.h"
#include "IGamePlayLayer.h"
#include "ItemModel.h"
#include "ItemShowBoxLayer.h"
#include "LabelTTF.h"
#include "LevelNormalButton.h"
#include "RefPtr.h"
#include "Sprite.h"

// The offer, when the tray is full on the later levels, to play on by firing the laser at
// the tray, or to give up. It drops in from below the screen, closes only through its two
// buttons, and hands the choice to the play screen once it has flown out again. Without
// a laser in stock, play on opens the laser offer above it and it stays open.
class GameOverPopupLayer : public BasePopupLayer {
public:
    // Its buttons are asked before the popup itself (-1000).
    static constexpr int kMenuTouchPriority = -1001;

    // Returns an autoreleased popup, or nullptr (logged) when its pictures are missing.
    static GameOverPopupLayer* create();
    // The play screen may also build it and then call init() once.
    GameOverPopupLayer() = default;
    bool init() override;
    std::string getClassName() const override { return "GameOverPopupLayer"; }

    void initContents() override;
    // Drops in on node; nothing when it is already there.
    void showInLayer(fe::Node* node) override;
    // Flies out, then delivers the choice.
    void removeFromLayer() override;
    void enterActionDidFinished();
    void exitActionDidFinished();
    void btnPlayOnClick();
    void btnGiveUpClick();
    // Touches outside the panel do nothing: only a choice closes the popup.
    void onTouchEnded(fe::Touch* touch) override;

    // Receives the choice. Not owned; set by the play screen.
    void setGameLayer(IGamePlayLayer* gameLayer) { _gameLayer = gameLayer; }
    IGamePlayLayer* gameLayer() const { return _gameLayer; }
    bool isPlayOnChosen() const { return _playOn; }

    ItemShowBoxLayer* itemBox() const { return _itemBox.get(); }
    fe::Sprite* separator() const { return _separator.get(); }
    fe::Sprite* laserIcon() const { return _laserIcon.get(); }
    fe::Sprite* sightLight() const { return _sightLight.get(); }
    LevelNormalButton* playOnButton() const { return _playOnButton.get(); }
    LevelNormalButton* giveUpButton() const { return _giveUpButton.get(); }
    fe::LabelTTF* titleLabel() const { return _titleLabel.get(); }
    fe::LabelTTF* itemNameLabel() const { return _itemNameLabel.get(); }
    fe::LabelTTF* descriptionLabel() const { return _descriptionLabel.get(); }

protected:
    ~GameOverPopupLayer() override = default;

private:
    void runEnterAction();
    void runLaserIconAction();
    fe::Point hiddenPosition() const;

    fe::RefPtr<ItemShowBoxLayer> _itemBox;
    fe::RefPtr<fe::Sprite> _separator;
    fe::RefPtr<fe::Sprite> _laserIcon;
    fe::RefPtr<fe::Sprite> _sightLight;
    fe::RefPtr<LevelNormalButton> _playOnButton;
    fe::RefPtr<LevelNormalButton> _giveUpButton;
    fe::RefPtr<fe::LabelTTF> _titleLabel;
    fe::RefPtr<fe::LabelTTF> _itemNameLabel;
    fe::RefPtr<fe::LabelTTF> _descriptionLabel;
    IGamePlayLayer* _gameLayer = nullptr;  // not owned
    bool _playOn = false;
    bool _leaving = false;
    fe::RefPtr<ItemModel> _laser;  // what the box and the texts show
};

#pragma once
#include "Layer.h"
#include "Menu.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <string>

namespace fe {
class Touch;
}  // namespace fe
class BaseButton;
class SettingLayerDelegate;

// The settings control in the lower left corner of the map and the play screen. The
// settings button opens a quarter-circle panel of four round buttons (music, sound
// effects, help, exit); a row along the bottom edge (share, more offers, rate, web
// page) asks the host. While the panel is open, a touch anywhere outside it only
// closes it: nothing beneath hears that touch.
class SettingLayer : public fe::Layer {
public:
    // Returns an autoreleased, closed menu the size of the window, or nullptr when its
    // pictures are missing (logged).
    static SettingLayer* create();
    bool init() override;
    std::string getClassName() const override { return "SettingLayer"; }

    // Not owned; the screen holding the menu hears help and exit.
    void setDelegate(SettingLayerDelegate* delegate) { _delegate = delegate; }
    SettingLayerDelegate* getDelegate() const { return _delegate; }
    // True from the start of opening to the start of closing.
    bool isShow() const { return _show; }
    // Off hides the exit button (both are on at creation).
    void setNeedBackButton(bool need);
    bool isNeedBackButton() const { return _needBackButton; }
    // Off hides the bottom row (share, more, rate, web); the play screen wants only the
    // settings button.
    void setNeedOtherButtons(bool need);
    bool isNeedOtherButtons() const { return _needOtherButtons; }

    // The settings button pops in with a wobble over 0.35 s; it takes no touch meanwhile.
    void runAppearAction();
    // Opens the panel: it grows in over 0.35 s, its buttons pop in one after another.
    void showMenu();
    // Closes the panel: it shrinks away in 0.25 s.
    void hideMenu();
    // The music and sound buttons show the present mute switches.
    void checkMusicState();

    // The buttons' actions.
    void settingSelected();
    void bgmSelected();
    void effectSelected();
    void helpSelected();
    void exitSelected();
    void shareSelected();
    void moreSelected();
    void rateSelected();
    void feedbackSelected();

    // The pieces, for the screens and tests that look at them.
    fe::Sprite* getPanel() const { return _panel.get(); }
    fe::Menu* getMainMenu() const { return _mainMenu; }
    fe::Menu* getPanelMenu() const { return _panelMenu; }
    BaseButton* getSettingButton() const { return _settingButton; }
    BaseButton* getMusicButton() const { return _musicButton; }
    BaseButton* getSoundButton() const { return _soundButton; }
    BaseButton* getHelpButton() const { return _helpButton; }
    BaseButton* getExitButton() const { return _exitButton; }
    BaseButton* getRateButton() const { return _rateButton; }
    BaseButton* getWebButton() const { return _webButton; }
    BaseButton* getMoreButton() const { return _moreButton; }
    BaseButton* getShareButton() const { return _shareButton; }

    void onEnter() override;
    bool onTouchBegan(fe::Touch* touch) override;
    void onTouchEnded(fe::Touch* touch) override;
    void onTouchCancelled(fe::Touch* touch) override;

protected:
    SettingLayer() = default;

private:
    void showMenuDidFinished();
    void hideMenuDidFinished();
    void setMenusEnabled(bool enabled);
    // The share, more and rate buttons are for players past level 5.
    static bool isPastBeginnerLevels();

    fe::RefPtr<fe::Sprite> _panel;  // a child only while the panel is open
    fe::Menu* _mainMenu = nullptr;  // children of the layer or the panel
    fe::Menu* _panelMenu = nullptr;
    BaseButton* _settingButton = nullptr;
    BaseButton* _musicButton = nullptr;
    BaseButton* _soundButton = nullptr;
    BaseButton* _helpButton = nullptr;
    BaseButton* _exitButton = nullptr;
    BaseButton* _rateButton = nullptr;
    BaseButton* _webButton = nullptr;
    BaseButton* _moreButton = nullptr;
    BaseButton* _shareButton = nullptr;
    bool _show = false;
    bool _holdingTouch = false;  // a touch claimed by the open panel is still down
    bool _needBackButton = true;
    bool _needOtherButtons = true;
    SettingLayerDelegate* _delegate = nullptr;  // not owned
};

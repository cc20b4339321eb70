#pragma once
#include "Layer.h"
#include "LayerColor.h"
#include "Menu.h"
#include "RefPtr.h"
#include "Sprite.h"

#include <string>

class BaseButton;
class BasePopupLayerDelegate;

// What every popup of the game shares: a full-screen layer that dims what lies beneath,
// a panel with a close button, and touch handling that claims every touch while the
// popup is up and closes it on a tap outside the panel (never while it is animating).
//
// The popup is as large as the screen and placed by its centre; everything that moves
// lies in the content layer, whose centre is the screen's. Subclasses extend
// initContents() and initBackground() (both run by init(), contents first) and replace
// showInLayer() and removeFromLayer() with their enter and exit animations.
class BasePopupLayer : public fe::Layer {
public:
    // Popups are asked for touches before the rest of the game; a popup opened later
    // (registered later at the same priority) is asked before one beneath it.
    static constexpr int kTouchPriority = -1000;
    // Panel and menu inside the content layer.
    static constexpr int kPanelZOrder = 1;
    static constexpr int kMenuZOrder = 4;
    // The dim layer, beneath everything of the popup.
    static constexpr int kBackdropZOrder = -2;
    static constexpr unsigned char kBackdropOpacity = 166;

    // Returns an autoreleased popup with the plain panel, or nullptr (logged) when the
    // popup sheet lacks the close button's frame.
    static BasePopupLayer* create();
    bool init() override;
    std::string getClassName() const override { return "BasePopupLayer"; }

    // The dim layer.
    virtual void initBackground();
    // The panel, the menu and the close button.
    virtual void initContents();
    // Adds the popup to node (taking it off wherever it still is first).
    virtual void showInLayer(fe::Node* node);
    // Takes the popup off its parent at once.
    virtual void removeFromLayer();
    // Not owned.
    virtual void setDelegate(BasePopupLayerDelegate* delegate) { _delegate = delegate; }
    // The close button's handler: removeFromLayer() (the subclass's version).
    virtual void btnCloseSelected();

    // Claims every touch that reaches the popup.
    bool onTouchBegan(fe::Touch* touch) override;
    // A tap outside the panel closes the popup, unless it is animating.
    void onTouchEnded(fe::Touch* touch) override;

    BasePopupLayerDelegate* delegate() const { return _delegate; }
    fe::Node* contentLayer() const { return _contentLayer.get(); }
    fe::LayerColor* backdrop() const { return _backdrop.get(); }
    fe::Sprite* panel() const { return _panel.get(); }
    fe::Menu* menu() const { return _menu.get(); }
    // Never nullptr once init has succeeded.
    BaseButton* closeButton() const { return _closeButton.get(); }
    bool isAnimating() const { return _animating; }
    void setAnimating(bool animating) { _animating = animating; }
    // The centre of the content layer, where the panel rests.
    fe::Point contentCentre() const;
    // Whether a touch falls on the panel's picture.
    bool isTouchOnPanel(const fe::Touch* touch) const;

    // A sprite of a frame of the sprite-frame cache; an empty sprite (logged) when the
    // frame is missing, so a broken sheet leaves a blank picture instead of no popup.
    static fe::Sprite* spriteWithFrameName(const std::string& frameName);

protected:
    BasePopupLayer() = default;
    ~BasePopupLayer() override;

    // Runs a handler of this popup from a menu item's selection.
    template <typename T>
    static auto handler(T* popup, void (T::*method)()) {
        return [popup, method](fe::Ref*) { (popup->*method)(); };
    }

private:
    BasePopupLayerDelegate* _delegate = nullptr;  // not owned
    fe::RefPtr<fe::Node> _contentLayer;
    fe::RefPtr<fe::LayerColor> _backdrop;
    fe::RefPtr<fe::Sprite> _panel;
    fe::RefPtr<fe::Menu> _menu;
    fe::RefPtr<BaseButton> _closeButton;
    bool _animating = false;
};

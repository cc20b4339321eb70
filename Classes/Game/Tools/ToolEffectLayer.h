#pragma once
#include "CallFunc.h"
#include "Layer.h"
#include "RefPtr.h"

class GamePlayLayer;
class GemNode;
class GemsLayer;
class GemsPoolLayer;
namespace fe {
class LayerColor;
}

// What every booster effect shares: a full-screen layer laid over the play screen that
// takes its gems from the board or the tray, plays its animation and finally takes itself
// away and reports once. While it is on screen it claims every touch first, so neither
// the board nor the toolbox nor a menu hears one.
class ToolEffectLayer : public fe::Layer {
public:
    // Overlays and popups are asked for touches before everything else.
    static constexpr int kTouchPriority = -1000;

    // The window-sized set-up each effect runs before its own.
    bool init() override;
    std::string getClassName() const override { return "ToolEffectLayer"; }

    // Who hears the completion; not retained (the play screen outlives the effect).
    void setCallback(fe::Ref* target, fe::SEL_CallFunc function);
    template <class T>
    void setCallback(T* target, void (T::*function)()) {
        setCallback(static_cast<fe::Ref*>(target), static_cast<fe::SEL_CallFunc>(function));
    }
    // The play screen whose board and tray the effect works on; not retained.
    void setGameLayer(GamePlayLayer* gameLayer) { _gameLayer = gameLayer; }
    GamePlayLayer* gameLayer() const { return _gameLayer; }

    // Begins the effect; the play screen calls it once, after adding the layer.
    virtual void start() = 0;
    // Takes the layer off the screen, then reports to the completion target. Only the
    // first call reports.
    virtual void callCallback();
    bool hasFinished() const { return _finished; }

    // Every touch is claimed and swallowed.
    bool onTouchBegan(fe::Touch*) override { return true; }

    // Removes the node from its parent: the end of a target's vanishing.
    void selfRemove(fe::Node* node);

protected:
    ToolEffectLayer() = default;

    // The play screen's board and tray, and its see-through mode that lets the targets
    // stand out. Virtual so a test can stage a board and a tray of its own.
    virtual GemsLayer* gemsLayer() const;
    virtual GemsPoolLayer* gemsPoolLayer() const;
    virtual void transparentGems();

    // A black layer over the whole effect, clear until an effect darkens it.
    fe::LayerColor* addDimLayer();
    // The cannon and the laser hang their gun from the top edge: in from above the screen,
    // down until `shown` of its height shows, while the dim layer darkens the play screen.
    void bringGunIn(fe::Node* gun, float shown, fe::LayerColor* dim);
    // ... and back up while the screen lightens; then the report.
    void takeGunAway(fe::Node* gun, fe::LayerColor* dim);
    // How long the gun takes to come or go.
    static constexpr float kGunMove = 1.0f / 3;

    // Moves a taken gem from `from` (the board or the tray) into this layer so that it
    // stays where it is on screen, in full colour and slightly see-through.
    void adoptTarget(GemNode* gem, const fe::Point& worldPosition);
    // Runs a member function after `seconds`, as an action on this layer (so it goes with
    // the layer if the layer is taken away early).
    void after(float seconds, void (ToolEffectLayer::*function)());
    template <class T>
    void after(float seconds, void (T::*function)()) {
        after(seconds, static_cast<void (ToolEffectLayer::*)()>(function));
    }

private:
    fe::Ref* _callbackTarget = nullptr;  // not owned: the play screen
    fe::SEL_CallFunc _callbackFunction = nullptr;
    GamePlayLayer* _gameLayer = nullptr;  // not owned
    bool _finished = false;
};

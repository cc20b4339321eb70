/*
 * Gives an effect its life cycle: init builds a window-sized layer that takes touches, the helpers
 * move gems and a gun onto it, and callCallback takes it down. Delays are actions run on the layer
 * itself, so takeGunAway reaches callCallback through after and not through the gun's own action.
 * The board and tray are reached through the game layer pointer; until that is set the getters
 * give null and transparentGems does nothing.
 */
#include "ToolEffectLayer.h"

#include "Actions.h"
#include "Director.h"
#include "GamePlayLayer.h"
#include "GemNode.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "LayerColor.h"
#include "ToolFrames.h"

namespace {

// Targets are shown a little see-through over the dimmed screen.
constexpr unsigned char kTargetOpacity = 204;
// The gun hangs this far from the right edge.
constexpr float kGunMargin = 20;

}  // namespace

bool ToolEffectLayer::init() {
    if (!fe::Layer::init()) return false;
    const fe::Size win = fe::Director::getInstance().getWinSize();
    setContentSize(win);
    // With the anchor honoured, the position means the layer's centre, so half the window size
    // lays it exactly over the window.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(fe::Point(0.5f, 0.5f));
    setPosition(fe::Point(win.width / 2, win.height / 2));
    setTouchMode(fe::TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void ToolEffectLayer::setCallback(fe::Ref* target, fe::SEL_CallFunc function) {
    _callbackTarget = target;
    _callbackFunction = function;
}

void ToolEffectLayer::callCallback() {
    if (_finished) return;
    // Set before the removal and the report, so a call made from inside either one returns at
    // once.
    _finished = true;
    // The parent may hold the last reference; the layer must outlive its own report.
    fe::RefPtr<ToolEffectLayer> keep(this);
    removeFromParent();
    if (_callbackTarget && _callbackFunction) (_callbackTarget->*_callbackFunction)();
}

void ToolEffectLayer::selfRemove(fe::Node* node) {
    if (node) node->removeFromParent();
}

GemsLayer* ToolEffectLayer::gemsLayer() const {
    return _gameLayer ? _gameLayer->gemsLayer() : nullptr;
}

GemsPoolLayer* ToolEffectLayer::gemsPoolLayer() const {
    return _gameLayer ? _gameLayer->gemsPoolLayer() : nullptr;
}

void ToolEffectLayer::transparentGems() {
    if (_gameLayer) _gameLayer->transparentGems();
}

fe::LayerColor* ToolEffectLayer::addDimLayer() {
    const fe::Size size = getContentSize();
    fe::LayerColor* dim = fe::LayerColor::create(fe::Color4B(0, 0, 0, 0), size.width, size.height);
    dim->setIgnoreAnchorPointForPosition(false);
    dim->setAnchorPoint(fe::Point(0.5f, 0.5f));
    dim->setPosition(fe::Point(size.width / 2, size.height / 2));
    addChild(dim);
    return dim;
}

void ToolEffectLayer::adoptTarget(GemNode* gem, const fe::Point& worldPosition) {
    // Held across the removal, since the old parent may own the last reference and addChild still
    // needs the gem.
    fe::RefPtr<GemNode> keep(gem);
    if (gem->getParent()) gem->removeFromParent();
    gem->setPosition(convertToNodeSpace(worldPosition));
    gem->setMask(false, false, 0);
    gem->setOpacity(kTargetOpacity);
    addChild(gem, 0);
}

void ToolEffectLayer::after(float seconds, void (ToolEffectLayer::*function)()) {
    runAction(
        fe::Sequence::create(fe::DelayTime::create(seconds), fe::CallFunc::create(this, function)));
}

void ToolEffectLayer::bringGunIn(fe::Node* gun, float shown, fe::LayerColor* dim) {
    const fe::Size size = getContentSize();
    const fe::Size box = gun->getContentSize();
    // A window 640 wide and a gun 100 wide give 640 - 50 - 20 = 570.
    const float x = size.width - box.width / 2 - kGunMargin;
    gun->setPosition(fe::Point(x, size.height + box.height));
    gun->runAction(fe::EaseBackInOut::create(
        fe::MoveTo::create(kGunMove, fe::Point(x, size.height - shown * box.height))));
    dim->runAction(DimInAction());
}

void ToolEffectLayer::takeGunAway(fe::Node* gun, fe::LayerColor* dim) {
    const float top = getContentSize().height + gun->getContentSize().height;
    gun->runAction(
        fe::EaseBackIn::create(fe::MoveTo::create(kGunMove, fe::Point(gun->getPositionX(), top))));
    dim->runAction(DimOutAction());
    // Easing bends the movement but not its length, so a wait of kGunMove reports when the gun has
    // gone.
    after(kGunMove, &ToolEffectLayer::callCallback);
}

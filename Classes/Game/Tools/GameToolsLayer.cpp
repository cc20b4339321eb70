/*
 * Builds three booster icons in a menu and turns a tap on one into a use, an offer to buy or a
 * shake. The counts come from the current player's inventory, read again whenever the layer enters
 * the stage or a booster is reported as changed. A tap reaches itemSelected, which checks the
 * count first, then whether the board or tray offers a target, and hands the booster to the play
 * screen. Until setGameLayer has been called, taps end without effect.
 */
#include "GameToolsLayer.h"

#include "Actions.h"
#include "GamePlayLayer.h"
#include "GameScene.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "ItemModel.h"
#include "Log.h"
#include "Resource.h"
#include "SpriteFrameCache.h"

namespace {

const fe::Size kToolboxSize(380, 120);
constexpr float kFirstIconX = 50;
constexpr float kIconSpacing = 130;
constexpr float kIconY = 60;
constexpr int kMenuZ = 10;
constexpr float kPulseStep = 0.15f;
constexpr float kPulseScale = 1.2f;

// Booster eids, in toolbox order from 1.
constexpr int kCannonEid = 1;
constexpr int kLaserEid = 2;

}  // namespace

GameToolsLayer* GameToolsLayer::create() {
    auto* layer = new GameToolsLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

Resource* GameToolsLayer::inventoryResource(int index) {
    // Icon 0 asks the inventory for element 1, icon 2 for element 3. The cast gives nullptr both
    // for a null element and for one that is not a Resource, so callers must expect it.
    auto* resource = dynamic_cast<Resource*>(
        GameScene::currentPlayer()->getResourceInfo()->getElement(index + 1));
    if (!resource) fe::log("GameToolsLayer: the inventory has no booster %d", index + 1);
    return resource;
}

bool GameToolsLayer::init() {
    if (!fe::Layer::init()) return false;
    setVisible(false);
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/items.plist");
    setContentSize(kToolboxSize);
    _menu = fe::Menu::create();
    _menu->setContentSize(kToolboxSize);
    _menu->setAnchorPoint(fe::Point(0, 0));
    _menu->setPosition(fe::Point(0, 0));
    addChild(_menu, kMenuZ);
    for (int i = 0; i < kIconCount; ++i) {
        _icons[i] = ItemIconLayer::create();
        _icons[i]->setResource(inventoryResource(i));
        _icons[i]->setEnabled(true);
        _icons[i]->setTarget(this, static_cast<fe::SEL_MenuHandler>(&GameToolsLayer::itemSelected));
        // The centres fall at x 50, 180 and 310, so the last icon, 96 wide, ends at 358, within
        // the 380-wide box.
        _icons[i]->setPosition(
            fe::Point(kFirstIconX + kIconSpacing * static_cast<float>(i), kIconY));
        _menu->addChild(_icons[i], -(i + 1));
    }
    return true;
}

void GameToolsLayer::onEnter() {
    fe::Layer::onEnter();
    reloadItems();
}

void GameToolsLayer::setLevelIndex(int level) {
    _icons[0]->setEnabled(true);
    _icons[1]->setEnabled(level >= kLaserLevel);
    _icons[2]->setEnabled(level >= kShuffleLevel);
}

void GameToolsLayer::setEnable(bool enabled) {
    // The switch is on the menu, so each icon keeps the open or greyed state setLevelIndex gave
    // it.
    _menu->setEnabled(enabled);
}

void GameToolsLayer::reloadItems() {
    for (int i = 0; i < kIconCount; ++i) _icons[i]->setResource(inventoryResource(i));
}

void GameToolsLayer::reloadItem(ItemModel* item) {
    if (!item) return;
    for (int i = 0; i < kIconCount; ++i) {
        Resource* shown = _icons[i]->resource();
        if (!shown || shown->eid() != item->eid()) continue;
        _icons[i]->setResource(inventoryResource(i));
        // A second change during a pulse replaces the running one; both steps scale to fixed
        // sizes, so the icon still settles at 1.
        _icons[i]->stopActionByTag(ItemIconLayer::kPulseActionTag);
        fe::Action* pulse = fe::Sequence::create(fe::ScaleTo::create(kPulseStep, kPulseScale),
                                                 fe::ScaleTo::create(kPulseStep, 1.0f));
        pulse->setTag(ItemIconLayer::kPulseActionTag);
        _icons[i]->runAction(pulse);
    }
}

GemsLayer* GameToolsLayer::gemsLayer() const {
    return _gameLayer ? _gameLayer->gemsLayer() : nullptr;
}

GemsPoolLayer* GameToolsLayer::gemsPoolLayer() const {
    return _gameLayer ? _gameLayer->gemsPoolLayer() : nullptr;
}

void GameToolsLayer::itemSelected(fe::Ref* sender) {
    auto* icon = dynamic_cast<ItemIconLayer*>(sender);
    Resource* resource = icon ? icon->resource() : nullptr;
    ItemModel* item = resource ? resource->itemModel() : nullptr;
    if (!item || !_gameLayer) return;
    // The item came from this resource, so it is not null here. The count is tested before the
    // targets, so an empty booster offers a pack even when it would have nothing to hit.
    if (resource->count() < 1) {
        _gameLayer->buyItem(item);
        return;
    }
    if (item->eid() == kCannonEid) {
        GemsLayer* board = gemsLayer();
        if (!board || board->getThreeGemsAndClear(false).empty()) {
            icon->shake();
            return;
        }
    }
    if (item->eid() == kLaserEid) {
        GemsPoolLayer* tray = gemsPoolLayer();
        if (!tray || tray->gems().empty()) {
            icon->shake();
            return;
        }
    }
    _gameLayer->useItem(item);
}

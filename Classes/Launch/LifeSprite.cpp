/*
 * Builds the lives panel and keeps its count and countdown current. init creates the labels and
 * the menu, then refreshes once by hand and schedules onTimeTick every second. GameData holds the
 * lives and the start of the current waiting period; the panel only asks it to update and shows
 * the result. The two click handlers need a LaunchLayer as parent, since the popup and the wheel
 * are added to the map and not to this panel.
 */
#include "LifeSprite.h"

#include "AudioManager.h"
#include "BuyItemPopupLayer.h"
#include "Clock.h"
#include "ElementModelProvider.h"
#include "FrameSprite.h"
#include "GameData.h"
#include "LaunchLayer.h"
#include "Log.h"
#include "Menu.h"
#include "MenuItemImage.h"
#include "MenuItemLabel.h"
#include "MenuItemSprite.h"
#include "SpriteFrameCache.h"
#include "WheelLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
constexpr const char* kLaunchAtlas = "launch/launch.plist";
constexpr const char* kClick = "audio/button.mp3";
constexpr int kBuyPopupZ = 200;
constexpr int kLifeEid = 11;
}  // namespace

LifeSprite* LifeSprite::create() {
    auto* panel = new LifeSprite();
    if (panel->init()) return fe::autoreleased(panel);
    panel->release();
    return nullptr;
}

bool LifeSprite::init() {
    if (!fe::Layer::init()) return false;
    // The atlas must be loaded before the frame sprites below ask for their pictures.
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLaunchAtlas);

    fe::Sprite* background = createFrameSprite("bg_game_coins.png");
    const fe::Size size = background->getContentSize();
    setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    _livesLabel = fe::LabelTTF::create("5", "Arial", 28);
    _livesLabel->setPosition(41, 36);
    addChild(_livesLabel.get());
    _timerLabel = fe::LabelTTF::create(kFullTimer, "Arial", 24);
    _timerLabel->setPosition(150, size.height / 2);
    addChild(_timerLabel.get());

    // The whole panel opens the offer; its own buttons lie on top of it.
    auto* blank =
        fe::MenuItemLabel::create(fe::LabelTTF::create("", "Arial", 28), this,
                                  static_cast<fe::SEL_MenuHandler>(&LifeSprite::onLifeAddClicked));
    // An empty label has no area to tap, so the item is stretched over the whole panel.
    blank->setContentSize(size);
    blank->setAnchorPoint(fe::Point(0, 0));
    blank->setPosition(0, 0);
    _panelItem = blank;

    _addButton = fe::MenuItemSprite::create(
        createFrameSprite("btn_add_normal.png"), createFrameSprite("btn_add_press.png"), this,
        static_cast<fe::SEL_MenuHandler>(&LifeSprite::onLifeAddClicked));
    _addButton->setPosition(size.width - 27, 33);

    _wheelButton = fe::MenuItemImage::create(
        "launch/wheel_circle_icon.png", "launch/wheel_circle_icon_press.png", this,
        static_cast<fe::SEL_MenuHandler>(&LifeSprite::onWheelClicked));
    // Without its pictures the wheel button becomes an empty item, so the position and the menu
    // still have an item to work with.
    if (!_wheelButton) _wheelButton = fe::MenuItemImage::create();
    _wheelButton->setPosition(585, size.height / 2);

    fe::Menu* menu = fe::Menu::create({_panelItem.get(), _addButton.get(), _wheelButton.get()});
    menu->setAnchorPoint(fe::Point(0, 0));
    menu->setPosition(0, 0);
    addChild(menu);

    // Replaces the placeholder texts at once instead of after the first second.
    onTimeTick(0);
    schedule(&LifeSprite::onTimeTick, 1.0f);
    return true;
}

void LifeSprite::onTimeTick(float) {
    GameData* data = GameData::getInstance();
    if (data->getLifeCount() > 4) {
        _timerLabel->setString(kFullTimer);
    } else {
        long long elapsed = fe::Clock::nowSeconds() - data->getLifeShortageTime();
        if (elapsed < 0) {
            // The clock went back past the period's start; the period starts again now.
            data->updateLifeCount();
            elapsed = fe::Clock::nowSeconds() - data->getLifeShortageTime();
        }
        // Clamped before the cast, so a very long absence cannot overflow an int.
        const int e = static_cast<int>(std::min<long long>(elapsed, INT_MAX));
        const int period = GameData::kLifeRegenerationSeconds;
        // Always between 1 and the period. With a period of 1800 and 4000 seconds gone, 400 belong
        // to the current period, so 1400 are left and "23:20" is shown.
        const int left = period - e % period;
        fe::log("elapse: %d, durationCount: %d, leftElapse: %d, leftTime: %d", e, e / period,
                e % period, left);
        showCountdown(left);
        if (e >= period) {
            data->updateLifeCount();
            // If the update has filled the lives, the countdown just written no longer applies.
            if (data->getLifeCount() > 4) _timerLabel->setString(kFullTimer);
        }
    }
    // Read again after any update, so new lives show in the same tick.
    _livesLabel->setString(std::to_string(data->getLifeCount()));
}

void LifeSprite::showCountdown(int secondsLeft) {
    char text[16];
    // Minutes are not turned into hours: 65 seconds give "1:05" and 3600 give "60:00".
    std::snprintf(text, sizeof text, "%d:%02d", secondsLeft / 60, secondsLeft % 60);
    _timerLabel->setString(text);
}

void LifeSprite::onLifeAddClicked(fe::Ref*) {
    fe::log("LifeSprite::onLifeAddClicked");
    showBuy();
    AudioManager::sharedManager()->playEffect(kClick);
}

void LifeSprite::showBuy() {
    // The cast also gives null for a panel without a parent, and then no offer opens.
    auto* map = dynamic_cast<LaunchLayer*>(getParent());
    if (!map) return;
    BuyItemPopupLayer* popup = BuyItemPopupLayer::create();
    if (!popup) return;
    // The item is made on the first offer and kept for later ones.
    if (!_lifeItem) {
        _lifeItem = static_cast<ItemModel*>(
            ElementModelProvider::createElementMode(kLifeEid, ElementTypeItem));
        if (_lifeItem) _lifeItem->release();  // the factory's reference; ours is the RefPtr's
    }
    const fe::Size mapSize = map->getContentSize();
    popup->setPosition(mapSize.width / 2, mapSize.height / 2);
    if (_lifeItem) popup->setItem(_lifeItem.get());
    popup->setGameLayer(nullptr);
    map->addChild(popup, kBuyPopupZ);
    popup->appear();
}

void LifeSprite::onWheelClicked(fe::Ref*) {
    fe::log("LifeSprite::onWheelClicked");
    auto* map = dynamic_cast<LaunchLayer*>(getParent());
    // The tag marks a wheel already on the map, so repeated taps do not stack a second one.
    if (map && !map->getChildByTag(WheelLayer::kTag)) {
        if (WheelLayer* wheel = WheelLayer::create()) {
            wheel->setTag(WheelLayer::kTag);
            map->addChild(wheel);
        }
    }
    AudioManager::sharedManager()->playEffect(kClick);
}

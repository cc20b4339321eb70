/*
 * Offers one pack over a dimmed screen and either adds it to the player's stock or goes away
 * unused. The build makes the dim layer and a container for the contents; setItem then fills in
 * the pack, and appear starts the growth and the repeating stars. Both buttons lead to disappear,
 * which shrinks the container and at its end takes the popup off its parent. The count of closes
 * is static, so it runs on from one popup to the next.
 */
#include "BuyItemPopupLayer.h"

#include "Actions.h"
#include "AppDelegate.h"
#include "Director.h"
#include "FlashStar.h"
#include "FrameSprite.h"
#include "GameData.h"
#include "GameScene.h"
#include "HostBridge.h"
#include "LeadingInteger.h"
#include "Log.h"
#include "ProtocolAnalytics.h"
#include "SpriteFrameCache.h"

namespace {

struct StarPlace {
    fe::Point offset;  // from the middle of the screen
    float scale;
};
// The stars are children of the container, so its resting scale of 0.8 applies to them too: an
// offset of 300 shows as 240, and a star of 1.2 as 0.96.
constexpr StarPlace kStarPlaces[] = {
    {{-300, 168}, 1.2f}, {{-266, -94}, 1.2f}, {{316, 112}, 1.2f},
    {{336, 22}, 1.0f},   {{306, -98}, 0.8f},
};

constexpr float kScaleTime = 1.0f / 3;
// The container's resting size. The dim layer lies outside the container, so it keeps its full
// size throughout.
constexpr float kShownScale = 0.8f;
// Packs of these eids go to the booster inventory; the life pack goes to the lives.
constexpr int kLastBoosterEid = 10;

}  // namespace

int BuyItemPopupLayer::m_popupBuyLifeCount = 0;

// On success the reference from new passes to the autorelease pool; on failure it is released
// here, and the caller gets nullptr.
BuyItemPopupLayer* BuyItemPopupLayer::create() {
    auto* popup = new BuyItemPopupLayer();
    if (popup->init()) return fe::autoreleased(popup);
    popup->release();
    return nullptr;
}

bool BuyItemPopupLayer::init() {
    if (!fe::Layer::init()) return false;
    auto* frames = fe::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("game/items.plist");
    frames->addSpriteFramesWithFile("game/items-plus.plist");

    const fe::Size size = fe::Director::getInstance().getVisibleSize();
    setAnchorPoint(fe::Point(0.5f, 0.5f));
    // With the anchor honoured, a position names the popup's middle, so an opener places it at
    // half the screen's width and height to cover the screen.
    setIgnoreAnchorPointForPosition(false);
    setContentSize(size);
    setTouchMode(fe::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);

    // An alpha of 167 out of 255 is about 65 % black, so the screen beneath stays visible.
    _dimLayer = fe::LayerColor::create(fe::Color4B(0, 0, 0, 167), size.width, size.height);
    _container = fe::Layer::create();
    if (!_dimLayer || !_container) return false;
    _container->setContentSize(size);
    addChild(_dimLayer.get(), -1);
    addChild(_container.get(), 0);
    // Must come last: initContents reads the content size and adds its nodes to the container.
    return initContents();
}

bool BuyItemPopupLayer::initContents() {
    const fe::Size size = getContentSize();
    const fe::Point centre(size.width / 2, size.height / 2);

    _background = createFrameSprite("item-popup-bg.png");
    _background->setPosition(centre + fe::Point(80, -30));
    _container->addChild(_background.get());

    _menu = fe::Menu::create();
    _closeButton = BaseButton::createWithSpriteFrameName("item-popup-close.png");
    _mainButton =
        LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png", "popup-btn-buy.png");
    // Without its buttons the offer could be neither taken nor dismissed.
    if (!_menu || !_closeButton || !_mainButton) return false;
    _menu->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _menu->setIgnoreAnchorPointForPosition(false);
    _menu->setPosition(centre);
    _menu->setTouchPriority(kMenuTouchPriority);
    _container->addChild(_menu.get(), 4);

    _closeButton->setPosition(centre + fe::Point(328, 190));
    _closeButton->setCallback([this](fe::Ref*) { btnCloseClick(); });
    _menu->addChild(_closeButton.get());
    _mainButton->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _mainButton->setPosition(centre + fe::Point(0, -214));
    _mainButton->setCallback([this](fe::Ref*) { btnBuyClick(); });
    _menu->addChild(_mainButton.get());

    // The texts and the box follow the background, so moving it moves them along. With the
    // background at (80, -30) from the centre, the name lands at (140, 146) and the box at (-165,
    // 38).
    const fe::Point back = _background->getPosition();
    _nameLabel = fe::LabelTTF::create("", "Marker Felt", 48, fe::Size(298, 80),
                                      fe::TextHAlignment::Center, fe::TextVAlignment::Center);
    _descriptionLabel =
        fe::LabelTTF::create("", "Marker Felt", 28, fe::Size(298, 80), fe::TextHAlignment::Center,
                             fe::TextVAlignment::Center);
    _itemBox = ItemShowBoxLayer::create();
    if (!_nameLabel || !_descriptionLabel || !_itemBox) return false;
    _nameLabel->setPosition(back + fe::Point(60, 176));
    _container->addChild(_nameLabel.get());
    _descriptionLabel->setPosition(fe::Point(_nameLabel->getPosition().x, back.y + 103));
    _container->addChild(_descriptionLabel.get());
    _itemBox->setIgnoreAnchorPointForPosition(false);
    _itemBox->setPosition(back + fe::Point(-245, 68));
    _container->addChild(_itemBox.get());
    return true;
}

// Claiming the touch keeps it from whatever is asked later. The menu has priority -1002 and is
// asked before this layer at -1001, so the buttons still work.
bool BuyItemPopupLayer::onTouchBegan(fe::Touch*) {
    return true;
}

void BuyItemPopupLayer::onTouchEnded(fe::Touch*) {}

// With a null item both texts become empty, and a press on buy then adds nothing but still closes
// the popup.
void BuyItemPopupLayer::setItem(ItemModel* item) {
    _item = item;
    _itemBox->setItem(item);
    _nameLabel->setString(item ? item->name() : std::string());
    _descriptionLabel->setString(item ? item->description() : std::string());
}

void BuyItemPopupLayer::appear() {
    _container->setScale(0);
    _container->runAction(fe::EaseBackOut::create(fe::ScaleTo::create(kScaleTime, kShownScale)));
    // The first burst is made by hand, since the timer waits a full interval before its first
    // call. Unscheduling first keeps a repeated appear down to one timer.
    generateStars();
    unschedule(&BuyItemPopupLayer::starTick);
    schedule(&BuyItemPopupLayer::starTick, kStarInterval);
}

void BuyItemPopupLayer::starTick(float) {
    generateStars();
}

// A star lives about 0.97 s and a burst comes every 0.7 s, so two bursts overlap for a moment and
// up to ten stars are present.
void BuyItemPopupLayer::generateStars() {
    const fe::Size size = getContentSize();
    const fe::Point centre(size.width / 2, size.height / 2);
    for (const StarPlace& place : kStarPlaces) {
        FlashStar* star = FlashStar::create();
        if (!star) continue;
        star->setPosition(centre + place.offset);
        // Must be set before play, which reads the size while building its actions.
        star->setTargetScale(place.scale);
        _container->addChild(star);
        star->play();
    }
}

void BuyItemPopupLayer::disappear() {
    // The shrinking takes a third of a second; with the menu off, a second tap in that time can
    // neither add another pack nor count another close.
    _menu->setEnabled(false);
    _container->runAction(
        fe::Sequence::create(fe::EaseBackIn::create(fe::ScaleTo::create(kScaleTime, 0)),
                             fe::CallFunc::create(this, &BuyItemPopupLayer::disappearDidFinish)));
}

void BuyItemPopupLayer::disappearDidFinish() {
    // With clean-up, so the star timer ends with the popup.
    removeFromParent();
}

// Only this path counts a close; a purchase calls disappear directly and leaves the count alone.
void BuyItemPopupLayer::btnCloseClick() {
    disappear();
    countClose();
}

void BuyItemPopupLayer::countClose() {
    ++m_popupBuyLifeCount;
    fe::log("m_popupBuyLifeCount: %d", m_popupBuyLifeCount);
    fe::ProtocolAnalytics* analytics = AppDelegate::usageAnalytics();
    const std::string text = analytics ? analytics->getOnlineParam("lifeChaFreq") : std::string();
    const int freq = fe::leadingInteger(text);
    fe::log("BuyItemPopupLayer lifeChaFreq: %d", freq);
    // A frequency of 3 sends the message at closes 3, 6, 9 and so on. Zero sends none, and it is
    // tested first because a remainder by zero is undefined.
    if (freq != 0 && m_popupBuyLifeCount % freq == 0)
        fe::HostBridge::getInstance().sendMessage("showScreenAd");
}

// The pack is added before reloadItem, so the game layer refreshes from the new stock. The popup
// is still alive at that point, as disappear has only started the animation.
void BuyItemPopupLayer::btnBuyClick() {
    addPack();
    disappear();
    if (_gameLayer) _gameLayer->reloadItem(_item.get());
}

void BuyItemPopupLayer::addPack() {
    if (!_item) {
        fe::log("BuyItemPopupLayer: no item to add");
        return;
    }
    // The life pack is tested first, so it goes to the lives whatever its number is. Another eid
    // above 10 adds nothing. One purchase adds the whole pack: a count of 3 raises the stock by 3.
    const int eid = _item->eid();
    const int count = _item->countPerProduct();
    if (eid == ItemEidLifePack)
        GameData::getInstance()->addLifeCount(count);
    else if (eid <= kLastBoosterEid)
        GameScene::currentPlayer()->getResourceInfo()->addResource(eid, count);
}

/*
 * Draws an item's big icon and pack size over a framed box, with a light turning behind the icon.
 * Creation sets up placeholder pictures, setItem swaps their frames, and entering the stage starts
 * the motion, so an item can change without disturbing the movement. Positions are measured from
 * the centre of the frame picture, whose size becomes the layer's.
 */
#include "ItemShowBoxLayer.h"

#include "Actions.h"
#include "FrameSprite.h"
#include "SpriteFrameCache.h"

#include <cstdio>

namespace {
constexpr const char* kItemsAtlas = "game/items.plist";

std::string numbered(const char* format, int n) {
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}
}  // namespace

ItemShowBoxLayer* ItemShowBoxLayer::create() {
    auto* box = new ItemShowBoxLayer();
    if (box->init()) return fe::autoreleased(box);
    box->release();
    return nullptr;
}

bool ItemShowBoxLayer::init() {
    if (!fe::Layer::init()) return false;
    // Both popups that show a box need these pictures; loading is once per atlas.
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kItemsAtlas);

    fe::Sprite* box = createFrameSprite("item-popup-itembox.png");
    const fe::Size size = box->getContentSize();
    setContentSize(size);
    const fe::Point centre(size.width / 2, size.height / 2);
    box->setPosition(centre);
    addChild(box);

    // Siblings without a z-order draw in the order they are added, so the icon comes last to stay
    // in front of the light.
    _number = createFrameSprite("item-popup-num2.png");
    _number->setPosition(centre + fe::Point(100, -70));
    addChild(_number.get());

    _light = createFrameSprite("item-popup-light.png");
    _light->setPosition(centre);
    addChild(_light.get());

    _icon = createFrameSprite("item-bigicon-1.png");
    _icon->setPosition(centre + fe::Point(0, -4));
    addChild(_icon.get());
    return true;
}

void ItemShowBoxLayer::onEnter() {
    fe::Layer::onEnter();
    startIdleMotion();
}

void ItemShowBoxLayer::startIdleMotion() {
    const fe::Size size = getContentSize();
    const fe::Point centre(size.width / 2, size.height / 2);
    const fe::Point rest = centre + fe::Point(0, -4);
    // Stopping first keeps a second entry from stacking another endless turn on the first. At 10
    // degrees per 0.2 s, a full turn takes 7.2 s.
    _light->stopAllActions();
    _light->runAction(fe::RepeatForever::create(fe::RotateBy::create(0.2f, 10)));
    _icon->stopAllActions();
    _icon->setPosition(rest);
    _icon->runAction(fe::RepeatForever::create(fe::Sequence::create(
        fe::MoveTo::create(1, centre + fe::Point(0, -14)), fe::MoveTo::create(1, rest))));
}

void ItemShowBoxLayer::setItem(ItemModel* item) {
    _item = item;
    // Null drops the kept item but leaves the last pictures showing.
    if (!item) return;
    _icon->setSpriteFrame(numbered("item-bigicon-%d.png", item->eid()));
    _number->setSpriteFrame(numbered("item-popup-num%d.png", item->countPerProduct()));
}

// A later setItem changes the number's picture but does not show it again.
void ItemShowBoxLayer::hideNumber() {
    _number->setVisible(false);
}

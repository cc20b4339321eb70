/*
 * Draws one toolbox booster as a menu item and keeps its look in step with the count, the pressed
 * state and whether it is open. setResource decides which of the plus mark and the count is
 * visible, while setEnabled decides their opacity, so the two can be called in either order.
 * Pressing and shaking run as tagged actions, and each stops its own predecessor before starting.
 */
#include "ItemIconLayer.h"

#include "Actions.h"
#include "FrameSprite.h"
#include "Log.h"
#include "Resource.h"
#include "SpriteFrameCache.h"

#include <string>

namespace {

constexpr float kSide = 96;
constexpr float kSelectTime = 0.1f;
constexpr float kPressedScale = 1.2f;
constexpr int kFrontZ = 2;
// The count sits at the picture's top-left corner.
constexpr float kCountLeft = 40;
constexpr float kCountUp = 30;
constexpr float kCountBox = 40;
constexpr float kCountFontSize = 32;
constexpr float kLabelBackgroundScale = 0.9f;

const fe::Color3B kGrey(166, 166, 166);

fe::ActionInterval* easedTurn(float duration, float angle) {
    return fe::EaseInOut::create(fe::RotateTo::create(duration, angle), 2.0f);
}

}  // namespace

ItemIconLayer* ItemIconLayer::create() {
    auto* icon = new ItemIconLayer();
    if (icon->init()) return fe::autoreleased(icon);
    icon->release();
    return nullptr;
}

bool ItemIconLayer::init() {
    if (!fe::MenuItem::init()) return false;
    setContentSize(fe::Size(kSide, kSide));
    setAnchorPoint(fe::Point(0.5f, 0.5f));
    // Each part takes its colour and opacity from the icon's own rules, not by cascade.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);

    _picture = fe::Sprite::create();
    _picture->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _picture->setPosition(fe::Point(kSide / 2, kSide / 2));
    addChild(_picture, kFrontZ);

    // With the picture centred at (48, 48) this comes to (8, 78), shared by the plus mark and the
    // count since one of them shows at a time.
    const fe::Point countPlace = _picture->getPosition() + fe::Point(-kCountLeft, kCountUp);
    _plusMark = createFrameSprite("item-+.png");
    _plusMark->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _plusMark->setPosition(countPlace);
    addChild(_plusMark, kFrontZ);

    _countLabel = fe::LabelTTF::create("4", "AvenirNext-Heavy", kCountFontSize,
                                       fe::Size(kCountBox, kCountBox), fe::TextHAlignment::Center,
                                       fe::TextVAlignment::Top);
    _countLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _countLabel->setPosition(countPlace);
    addChild(_countLabel, kFrontZ);

    _labelBackground = createFrameSprite("item-lblback.png");
    _labelBackground->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _labelBackground->setScale(kLabelBackgroundScale);
    _labelBackground->setPosition(fe::Point(kCountBox / 2, kCountBox / 2 + 1));
    // As a child of the label the background hides and scales with it, and -1 puts it behind the
    // text.
    _countLabel->addChild(_labelBackground, -1);
    return true;
}

void ItemIconLayer::setResource(Resource* resource) {
    _resource = resource;
    const int count = resource ? resource->count() : 0;
    if (resource) {
        const std::string frame = "item-icon-" + std::to_string(resource->eid()) + ".png";
        // The frame is looked up first, so that a missing one is logged and leaves the picture as
        // it was.
        if (fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
            _picture->setSpriteFrame(frame);
        else
            fe::log("ItemIconLayer: no sprite frame %s", frame.c_str());
    } else {
        fe::log("ItemIconLayer: no booster to show");
    }
    const bool none = count < 1;
    _plusMark->setVisible(none);
    _countLabel->setVisible(!none);
    if (none) {
        _plusMark->setScale(1);
    } else {
        _countLabel->setString(std::to_string(count));
        _countLabel->setScale(1);
    }
}

void ItemIconLayer::scaleForSelection(float scale) {
    // A quick tap can release while the growth still runs; stopping it keeps two scalings from
    // pulling against each other.
    stopActionByTag(kSelectActionTag);
    fe::Action* grow = fe::ScaleTo::create(kSelectTime, scale);
    grow->setTag(kSelectActionTag);
    runAction(grow);
}

void ItemIconLayer::selected() {
    fe::MenuItem::selected();
    scaleForSelection(kPressedScale);
}

void ItemIconLayer::unselected() {
    fe::MenuItem::unselected();
    scaleForSelection(1.0f);
}

void ItemIconLayer::setEnabled(bool enabled) {
    fe::MenuItem::setEnabled(enabled);
    setColor(enabled ? fe::Color3B::WHITE : kGrey);
    const unsigned char opacity = enabled ? 255 : 0;
    // setResource may make a part visible on a closed icon; opacity 0 keeps it unseen until the
    // icon opens.
    _plusMark->setOpacity(opacity);
    _countLabel->setOpacity(opacity);
    _labelBackground->setOpacity(opacity);
}

void ItemIconLayer::setColor(const fe::Color3B& color) {
    fe::MenuItem::setColor(color);
    if (_picture) _picture->setColor(color);
}

void ItemIconLayer::shake() {
    stopActionByTag(kShakeActionTag);
    // A shake cut short may leave the icon tilted, so the new one starts upright. The turns last
    // 14/30 s, about 0.47 s, and end at 0.
    setRotation(0);
    fe::Action* shaking =
        fe::Sequence::create(fe::RotateTo::create(1.0f / 30, -4), easedTurn(1.0f / 15, 4),
                             easedTurn(0.1f, -6), easedTurn(0.1f, 6), easedTurn(1.0f / 15, -4),
                             easedTurn(1.0f / 15, 4), fe::RotateTo::create(1.0f / 30, 0));
    shaking->setTag(kShakeActionTag);
    runAction(shaking);
}

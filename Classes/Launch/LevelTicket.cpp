/*
 * Shows either a padlock or a level number by switching the sprite's frame and the label's
 * visibility together. The number can be set while the plate is locked, because setNumber touches
 * only the hidden label.
 */
#include "LevelTicket.h"

#include <cstdio>

namespace {
// The plate is drawn in perspective, so the label leans and narrows with it.
struct LabelShape {
    float scaleX, scaleY, skewX, skewY;
};
constexpr LabelShape kTwoDigits{0.689f, 0.845f, -4, 12};
constexpr LabelShape kThreeDigits{0.37f, 0.65f, -6, 12};
}  // namespace

LevelTicket* LevelTicket::create() {
    auto* ticket = new LevelTicket();
    if (ticket->init()) return fe::autoreleased(ticket);
    ticket->release();
    return nullptr;
}

bool LevelTicket::init() {
    if (!fe::Sprite::init()) return false;
    // The frame comes first because the label is placed from the plate's content size.
    setSpriteFrame(kLockFrame);
    _label = fe::LabelTTF::create("0", "Arial", 50);
    if (!_label) return false;
    _label->setColor(fe::Color3B(168, 68, 13));
    _label->setAnchorPoint(fe::Point(0.5f, 0.5f));
    const fe::Size size = getContentSize();
    _label->setPosition(fe::Point(size.width / 2 + 4, size.height / 2 - 10));
    _label->setVisible(false);
    addChild(_label.get());
    return true;
}

void LevelTicket::setNumber(int number) {
    if (number == _number) return;
    _number = number;
    char text[16];
    // 7 becomes "07" and 42 stays "42".
    std::snprintf(text, sizeof text, number > 9 ? "%d" : "0%d", number);
    _label->setString(text);
    // 99 still uses the wider shape; 100 is the first to use the narrow one.
    const LabelShape& shape = number >= 100 ? kThreeDigits : kTwoDigits;
    _label->setScale(shape.scaleX, shape.scaleY);
    _label->setSkewX(shape.skewX);
    _label->setSkewY(shape.skewY);
}

void LevelTicket::setLock(bool locked) {
    _locked = locked;
    setSpriteFrame(locked ? kLockFrame : kNumberFrame);
    _label->setVisible(!locked);
}

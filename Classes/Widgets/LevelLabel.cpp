/*
 * Builds the title and the digit label, then lays the pair out again each time a number is set.
 * init gives both fixed starting points; setLevelNumber changes only their x and keeps the heights
 * set there.
 */
#include "LevelLabel.h"

#include "Log.h"

#include <string>

LevelLabel* LevelLabel::create() {
    auto* label = new LevelLabel();
    if (label->init()) return fe::autoreleased(label);
    label->release();
    return nullptr;
}

bool LevelLabel::init() {
    if (!fe::Node::init()) return false;
    setContentSize(fe::Size(kWidth, kHeight));
    _title = fe::Sprite::createWithSpriteFrameName("popup-tex-level.png");
    _number = fe::LabelAtlas::create("0123456789", "popup/popup-num-gold.png", 26, 35, '0');
    if (!_title || !_number) {
        fe::log("LevelLabel: its title frame or number picture is missing");
        return false;
    }
    _title->setAnchorPoint(fe::Point(0, 0));
    _title->setPosition(fe::Point(22, 8));
    addChild(_title.get());
    _number->setAnchorPoint(fe::Point(0, 0));
    _number->setPosition(fe::Point(218, 5));
    addChild(_number.get());
    return true;
}

void LevelLabel::setLevelNumber(int number) {
    // The text goes in first, because the width read below depends on its digits.
    _number->setString(std::to_string(number));
    const float titleWidth = _title->getContentSize().width;
    const float numberWidth = _number->getContentSize().width;
    // With a 120-point title and a 52-point number, titleX is (262 - 187) / 2 = 37.5 and the
    // number starts at 172.5. A pair wider than 262 gives a negative titleX and overhangs both
    // sides equally.
    const float titleX = (getContentSize().width - (titleWidth + numberWidth + kGap)) / 2;
    _title->setPosition(fe::Point(titleX, _title->getPosition().y));
    _number->setPosition(fe::Point(titleX + titleWidth + kGap, _number->getPosition().y));
}

void LevelLabel::setOpacity(unsigned char opacity) {
    fe::Node::setOpacity(opacity);
    if (_title) _title->setOpacity(opacity);
    if (_number) _number->setOpacity(opacity);
}

/*
 * Gives a menu button its press and entrance animations. Each is built by one method and started
 * by another, which first stops the earlier run under the same tag. Tinting goes through setColor,
 * which passes the colour to the images directly and relies on initButton having switched colour
 * cascading off. Entering the stage stops all actions, so an entrance has to be started after the
 * button is added.
 */
#include "BaseButton.h"

#include "Actions.h"
#include "AudioManager.h"
#include "Log.h"
#include "SpriteFrameCache.h"

namespace {

constexpr float kStep = 1.0f / 15;

fe::ActionInterval* easeOut(fe::ActionInterval* action) {
    return fe::EaseOut::create(action, 2.0f);
}

fe::ActionInterval* turnAndScale(float angle, float sx, float sy) {
    return easeOut(
        fe::Spawn::create(fe::RotateTo::create(kStep, angle), fe::ScaleTo::create(kStep, sx, sy)));
}

fe::ActionInterval* turn(float angle) {
    return easeOut(fe::RotateTo::create(kStep, angle));
}

}  // namespace

BaseButton* BaseButton::create(fe::SpriteFrame* normal) {
    auto* button = new BaseButton();
    if (button->initWithFrame(normal)) return fe::autoreleased(button);
    button->release();
    return nullptr;
}

BaseButton* BaseButton::createWithSpriteFrameName(const std::string& frameName) {
    fe::SpriteFrame* frame = fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        fe::log("BaseButton: no sprite frame named %s", frameName.c_str());
        return nullptr;
    }
    return create(frame);
}

bool BaseButton::initButton() {
    if (!fe::MenuItemImage::init()) return false;
    // With cascading on, a tint of 128 would count twice on an image, giving about 128 x 128 / 255
    // = 64.
    setCascadeColorEnabled(false);
    return true;
}

bool BaseButton::initWithFrame(fe::SpriteFrame* normal) {
    if (!normal) {
        fe::log("BaseButton: a button needs its normal frame");
        return false;
    }
    if (!initButton()) return false;
    setNormalSpriteFrame(normal);
    return true;
}

void BaseButton::onEnter() {
    fe::MenuItemImage::onEnter();
    // Actions stop first, so that no leftover tint can darken the button again after it is set to
    // white.
    stopAllActions();
    setColor(fe::Color3B::WHITE);
}

void BaseButton::selected() {
    fe::MenuItemImage::selected();
    if (_selectAnimation) runSelectedAction();
    AudioManager::sharedManager()->playEffect("audio/button.mp3");
}

void BaseButton::setColor(const fe::Color3B& color) {
    fe::MenuItemImage::setColor(color);
    for (fe::Node* image : {getNormalImage(), getSelectedImage(), getDisabledImage()})
        if (image) image->setColor(color);
}

fe::FiniteTimeAction* BaseButton::appearAction(double delay) {
    // For a delay of 0.6 s the whole takes 0.6 + 0.2 + 7/15, about 1.27 s. The turns swing to
    // either side by shrinking angles and end at 0, with the scale back at 1.
    return fe::Sequence::create({
        easeOut(fe::DelayTime::create(static_cast<float>(delay))),
        easeOut(fe::ScaleTo::create(0.2f, 1.0f, 1.0f)),
        turnAndScale(4, 0.98f, 0.95f),
        turnAndScale(-2, 1.05f, 1.058f),
        turnAndScale(2, 1.0f, 1.0f),
        turn(-2),
        turn(1),
        turn(-1),
        turn(0),
    });
}

void BaseButton::runAppearAction(double delay) {
    stopActionByTag(kAppearActionTag);
    // Set at once, not as part of the sequence, so the button stays unseen during the delay. The
    // tilt of -3 lasts through the growth until the first turn.
    setScale(0);
    setRotation(-3);
    fe::Action* action = appearAction(delay);
    action->setTag(kAppearActionTag);
    runAction(action);
}

fe::FiniteTimeAction* BaseButton::selectAction() {
    // Grey is reached after 3/15 = 0.2 s and white again at 0.4 s; the last two steps only stretch
    // and settle. The targets are absolute, so a press that interrupts another still ends at scale
    // 1 and untinted.
    return fe::Sequence::create({
        easeOut(fe::ScaleTo::create(kStep, 0.95f, 1.3f)),
        easeOut(fe::ScaleTo::create(kStep, 1.18f, 0.87f)),
        fe::Spawn::create(fe::ScaleTo::create(kStep, 1.2f, 0.85f),
                          fe::TintTo::create(kStep, 128, 128, 128)),
        fe::EaseIn::create(fe::Spawn::create(fe::ScaleTo::create(0.2f, 1.0f, 1.0f),
                                             fe::TintTo::create(0.2f, 255, 255, 255)),
                           2.0f),
        easeOut(fe::ScaleTo::create(0.1f, 0.98f, 1.2f)),
        easeOut(fe::ScaleTo::create(0.1f, 1.0f, 1.0f)),
    });
}

void BaseButton::runSelectedAction() {
    stopActionByTag(kSelectActionTag);
    fe::Action* action = selectAction();
    action->setTag(kSelectActionTag);
    runAction(action);
}

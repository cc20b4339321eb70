/*
 * Runs the level popup through three animations of the content layer: drop in, fly off, and fly
 * off into the level. Each first stops the layer's running actions, so an interrupted one never
 * reaches its callback, and each ends in a callback that clears the animating flag. Play goes
 * through playSelect() to the third, which opens the background and hands the record's level to
 * the play screen. showInLayer() resets scales, mask and menu, so the same popup can be shown
 * again.
 */
#include "LevelDetailPopupLayer.h"

#include "Actions.h"
#include "GameData.h"
#include "GameScene.h"
#include "LaunchLayer.h"
#include "Log.h"
#include "PopupActions.h"

namespace {

constexpr int kPlayButtonZOrder = 2;
const fe::Point kPlayButtonOffset(0, -168);
constexpr float kDropRate = 1.5f;
constexpr float kBounceRate = 2.0f;
const fe::Point kSink(0, -20);
const fe::Point kRebound(0, 3);
constexpr float kSquashX = 1.02f, kSquashY = 0.98f;
constexpr double kCloseButtonDelay = 0.1;

fe::ActionInterval* easeIn(fe::ActionInterval* action, float rate = kBounceRate) {
    return popupactions::easedIn(action, rate);
}
fe::ActionInterval* easeOut(fe::ActionInterval* action, float rate = kBounceRate) {
    return popupactions::easedOut(action, rate);
}
fe::ActionInterval* moveAndScale(fe::Point to, float sx, float sy) {
    return popupactions::moveAndScaleTo(LevelDetailPopupLayer::kBounceStepSeconds, to, sx, sy);
}

}  // namespace

LevelDetailPopupLayer* LevelDetailPopupLayer::create() {
    auto* popup = new LevelDetailPopupLayer();
    if (popup->init()) return fe::autoreleased(popup);
    popup->release();
    return nullptr;
}

bool LevelDetailPopupLayer::init() {
    if (!LevelPopupLayer::init()) return false;
    // Of the two buttons added here only Play is required; initContents() goes on without the
    // share button.
    if (!_playButton) {
        fe::log("LevelDetailPopupLayer: the play button's frames are missing");
        return false;
    }
    return true;
}

void LevelDetailPopupLayer::initContents() {
    LevelPopupLayer::initContents();
    const fe::Point c = contentCentre();
    _playButton =
        LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png", "popup-btn-play.png");
    if (_playButton) {
        _playButton->setPosition(c + kPlayButtonOffset);
        _playButton->setCallback(handler(this, &LevelDetailPopupLayer::playSelect));
        menu()->addChild(_playButton, kPlayButtonZOrder);
    }
    _shareButton = createShareButton(handler(this, &LevelDetailPopupLayer::shareSelect));
    if (_shareButton) menu()->addChild(_shareButton);
}

fe::Point LevelDetailPopupLayer::aboveScreen() const {
    const fe::Node* content = contentLayer();
    // The content layer is placed by its centre, so it needs half its height above the top edge to
    // be out of view: on a screen 1136 high, y is 1136 + 568 = 1704 and its lower edge lies at
    // 1136.
    return fe::Point(content->getPositionX(),
                     getContentSize().height + content->getContentSize().height / 2);
}

void LevelDetailPopupLayer::showInLayer(fe::Node* map) {
    // The base version comes first because it clears the animating flag, which is set again below
    // for the length of the drop.
    BasePopupLayer::showInLayer(map);
    const fe::Point c = contentCentre();
    fe::Node* content = contentLayer();
    content->stopAllActions();
    content->setScale(1);
    stencil()->stopAllActions();
    stencil()->setScale(1);
    mask()->setVisible(false);
    menu()->setEnabled(true);
    setAnimating(true);
    content->setPosition(aboveScreen());
    _playButton->stopAllActions();
    // Scaled to nothing, the buttons stay unseen during the drop; enterActionDidFinished() makes
    // them grow.
    _playButton->setScale(0);
    closeButton()->stopAllActions();
    closeButton()->setScale(0);
    // Drop, sink 20 below the centre with a slight squash, return, rise 3 above it, settle: 7/30 s
    // and four steps of 0.1 s, so about 0.63 s before the callback.
    content->runAction(fe::Sequence::create({
        easeIn(fe::MoveTo::create(kDropSeconds, c), kDropRate),
        easeOut(moveAndScale(c + kSink, kSquashX, kSquashY)),
        easeIn(moveAndScale(c, 1, 1)),
        fe::MoveTo::create(kBounceStepSeconds, c + kRebound),
        easeIn(fe::MoveTo::create(kBounceStepSeconds, c)),
        fe::CallFunc::create(this, &LevelDetailPopupLayer::enterActionDidFinished),
    }));
}

void LevelDetailPopupLayer::enterActionDidFinished() {
    setAnimating(false);
    contentLayer()->setPosition(contentCentre());
    _playButton->runAppearAction(0);
    closeButton()->runAppearAction(kCloseButtonDelay);
}

void LevelDetailPopupLayer::removeFromLayer() {
    if (!getParent()) return;
    setAnimating(true);
    fe::Node* content = contentLayer();
    content->stopAllActions();
    content->runAction(fe::Sequence::create({
        easeOut(fe::MoveBy::create(kBounceStepSeconds, kSink)),
        easeIn(fe::MoveTo::create(kRiseSeconds, aboveScreen())),
        fe::CallFunc::create(this, &LevelDetailPopupLayer::exitActionDidFinished),
    }));
}

void LevelDetailPopupLayer::exitActionDidFinished() {
    setAnimating(false);
    // The base version is named outright: a virtual call would come back to removeFromLayer()
    // above and start the flight again.
    BasePopupLayer::removeFromLayer();
}

void LevelDetailPopupLayer::playSelect() {
    LevelRecord* record = levelRecord();
    if (!record) {
        fe::log("LevelDetailPopupLayer: Play before a level was shown");
        return;
    }
    // Lives are only looked at here, not taken, and a record whose isChallenged() is true skips
    // the check: with 0 lives its level still starts, while any other leads to the offer.
    if (!record->isChallenged() && GameData::getInstance()->getLifeCount() < 1) {
        if (LaunchLayer* map = launchLayer())
            map->popupBuyLife();
        else
            fe::log("LevelDetailPopupLayer: no map to offer lives");
        return;
    }
    // From here a tap outside the panel no longer closes the popup, until
    // enterGameActionDidFinished() clears the flag.
    setAnimating(true);
    runEnterGameAction();
}

void LevelDetailPopupLayer::runEnterGameAction() {
    menu()->setEnabled(false);
    mask()->setVisible(true);
    fe::Sprite* stencil = this->stencil();
    stencil->stopAllActions();
    stencil->setScale(kStencilClosedScale);
    stencil->runAction(easeOut(fe::ScaleTo::create(kOpenSeconds, kStencilOpenScale), kDropRate));
    fe::Node* content = contentLayer();
    content->stopAllActions();
    // The panel waits out the 8/30 s of the opening and leaves in another 0.3 s, so the level is
    // entered after about 0.57 s.
    content->runAction(fe::Sequence::create({
        fe::DelayTime::create(kOpenSeconds),
        easeOut(fe::MoveBy::create(kBounceStepSeconds, kSink)),
        easeIn(fe::MoveTo::create(kRiseSeconds, aboveScreen())),
        fe::CallFunc::create(this, &LevelDetailPopupLayer::enterGameActionDidFinished),
    }));
}

void LevelDetailPopupLayer::enterGameActionDidFinished() {
    menu()->setEnabled(true);
    setAnimating(false);
    mask()->setVisible(false);
    // The map may let go of the popup once it is off; the record must outlive the call.
    fe::RefPtr<LevelPopupLayer> self(this);
    fe::RefPtr<LevelRecord> record(levelRecord());
    BasePopupLayer::removeFromLayer();
    if (record && record->levelModel())
        GameScene::singletonScene()->enterGame(record->levelModel());
    else
        fe::log("LevelDetailPopupLayer: the shown record has no level to play");
}

void LevelDetailPopupLayer::shareSelect() {
    shareRecord();
}

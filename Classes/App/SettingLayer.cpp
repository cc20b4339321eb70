/*
 * Builds two menus, one fixed to the layer and one inside the panel, and drives the panel through
 * opening, open, closing and closed. init creates every button or fails, so later methods use the
 * pointers unchecked. showMenu and hideMenu set _show at once and disable both menus; the callback
 * that ends their animation enables what the new state needs. Whether the panel has a parent tells
 * closing from closed, as _show is false in both. The layer starts listening for touches when
 * opening ends, and onEnter puts everything back to closed.
 */
#include "SettingLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "BaseButton.h"
#include "GameData.h"
#include "HostBridge.h"
#include "LocalizedString.h"
#include "Log.h"
#include "Menu.h"
#include "SettingLayerDelegate.h"
#include "Sprite.h"
#include "SpriteFrame.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "Touch.h"

namespace {

// The open panel is asked before every menu of the screen beneath, and its own buttons
// before that, so an outside tap only closes it.
constexpr int kTouchPriority = fe::kMenuHandlerPriority - 1;
constexpr int kPanelMenuPriority = fe::kMenuHandlerPriority - 2;
// Above the panel, which is added without an order of its own, so the settings button stays drawn
// over its corner.
constexpr int kMainMenuZOrder = 4;
constexpr int kBeginnerLevels = 5;
constexpr float kPanelOpenSeconds = 0.25f;

const char* const kAtlas = "popup/setting.plist";
const char* const kWebPicture = "launch/privacypolicy.png";

// A null button passes through as null and adds nothing, which lets init build the whole set first
// and check it in one place.
BaseButton* addButton(fe::Menu* menu, BaseButton* button, fe::Point at,
                      std::function<void()> action) {
    if (!button) return nullptr;
    button->setPosition(at);
    button->setCallback([action = std::move(action)](fe::Ref*) { action(); });
    menu->addChild(button);
    return button;
}

// The web button's picture is a file of its own beside the atlas.
BaseButton* pictureButton(const char* file) {
    fe::Texture2D* texture = fe::TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    // The frame spans the whole texture, since this picture is not cut from a sheet.
    return BaseButton::create(fe::SpriteFrame::createWithTexture(
        texture, fe::Rect(fe::Point(), texture->getContentSize())));
}

void showFrame(BaseButton* button, const char* frameName) {
    button->setNormalSpriteFrame(
        fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

fe::ActionInterval* easeIn(fe::ActionInterval* action, float rate) {
    return fe::EaseIn::create(action, rate);
}

fe::ActionInterval* easeOut(fe::ActionInterval* action, float rate) {
    return fe::EaseOut::create(action, rate);
}

}  // namespace

SettingLayer* SettingLayer::create() {
    auto* layer = new SettingLayer();
    if (layer->init()) return fe::autoreleased(layer);
    // Gives up the reference that new made, as no autorelease pool holds the failed layer.
    layer->release();
    return nullptr;
}

bool SettingLayer::init() {
    if (!fe::Layer::init()) return false;
    // Must come before the first lookup by frame name, the panel's just below.
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    setTouchPriority(kTouchPriority);

    _panel = fe::Sprite::createWithSpriteFrameName("setting-background.png");
    if (!_panel) {
        fe::log("SettingLayer: the atlas %s has no panel picture", kAtlas);
        return false;
    }
    // With the anchor at the lower left, the panel grows out of the corner and shrinks back into
    // it.
    _panel->setAnchorPoint(fe::Point());
    _panel->setIgnoreAnchorPointForPosition(false);

    _mainMenu = fe::Menu::create();
    _mainMenu->setContentSize(fe::Size(206, 210));
    _mainMenu->setAnchorPoint(fe::Point());
    _mainMenu->setPosition(fe::Point());
    addChild(_mainMenu, kMainMenuZOrder);

    _panelMenu = fe::Menu::create();
    // onTouchBegan takes this size as the panel's touch area, so it has to match the picture.
    _panelMenu->setContentSize(_panel->getContentSize());
    _panelMenu->setAnchorPoint(fe::Point());
    _panelMenu->setPosition(fe::Point());
    _panelMenu->setTouchPriority(kPanelMenuPriority);
    _panel->addChild(_panelMenu);

    auto frame = [](const char* name) { return BaseButton::createWithSpriteFrameName(name); };
    _settingButton =
        addButton(_mainMenu, frame("setting-button.png"), {0, 0}, [this] { settingSelected(); });
    if (_settingButton) _settingButton->setAnchorPoint(fe::Point());
    _musicButton =
        addButton(_panelMenu, frame("setting-bgm-on.png"), {40, 199}, [this] { bgmSelected(); });
    _soundButton = addButton(_panelMenu, frame("setting-effect-on.png"), {124, 172},
                             [this] { effectSelected(); });
    _helpButton =
        addButton(_panelMenu, frame("setting-help.png"), {176, 110}, [this] { helpSelected(); });
    _exitButton =
        addButton(_panelMenu, frame("setting-back.png"), {203, 35}, [this] { exitSelected(); });
    _shareButton =
        addButton(_mainMenu, frame("setting-share.png"), {180, 40}, [this] { shareSelected(); });
    _moreButton =
        addButton(_mainMenu, frame("setting-more.png"), {310, 40}, [this] { moreSelected(); });
    _rateButton =
        addButton(_mainMenu, frame("setting-rate.png"), {440, 40}, [this] { rateSelected(); });
    _webButton =
        addButton(_mainMenu, pictureButton(kWebPicture), {570, 40}, [this] { feedbackSelected(); });
    for (BaseButton* b : {_settingButton, _musicButton, _soundButton, _helpButton, _exitButton,
                          _shareButton, _moreButton, _rateButton, _webButton})
        if (!b) return false;

    const bool pastBeginner = isPastBeginnerLevels();
    // The web button is left out here: beginners see it too.
    for (BaseButton* b : {_shareButton, _moreButton, _rateButton}) b->setVisible(pastBeginner);
    checkMusicState();
    return true;
}

bool SettingLayer::isPastBeginnerLevels() {
    // With a highest level of 5 the offers are still hidden; 6 shows them.
    return GameData::getInstance()->getMaxLevel() > kBeginnerLevels;
}

void SettingLayer::onEnter() {
    fe::Layer::onEnter();
    // Back on stage the menu rests closed, whatever it was doing when it left.
    _mainMenu->setScale(1);
    _mainMenu->setEnabled(true);
    // Stopped first, so that no leftover callback enables touches or menus on a closed panel.
    _panel->stopAllActions();
    if (_panel->getParent()) _panel->removeFromParent();
    setTouchEnabled(false);
    _holdingTouch = false;
    _show = false;
}

// Both menus are off while the panel moves, so no tap can toggle it or hit a button halfway.
void SettingLayer::setMenusEnabled(bool enabled) {
    _mainMenu->setEnabled(enabled);
    _panelMenu->setEnabled(enabled);
}

void SettingLayer::setNeedBackButton(bool need) {
    if (need == _needBackButton) return;
    _needBackButton = need;
    showFrame(_exitButton, "setting-back.png");
    _exitButton->setVisible(need);
}

// Unlike setNeedBackButton this does not return early on an unchanged value, so a repeated call
// takes in a level reached since. The share button also waits for a closed panel;
// hideMenuDidFinished brings it back.
void SettingLayer::setNeedOtherButtons(bool need) {
    _needOtherButtons = need;
    _webButton->setVisible(need);
    // The host's offers stay hidden from beginners even when the row is wanted.
    const bool offers = need && isPastBeginnerLevels();
    for (BaseButton* b : {_rateButton, _moreButton}) b->setVisible(offers);
    _shareButton->setVisible(offers && !_show);
}

void SettingLayer::runAppearAction() {
    // Drops a wobble still running together with its last step, which would enable the menu in the
    // middle of the new one. The scale is the whole main menu's, so the bottom row pops in with
    // the settings button.
    _mainMenu->stopAllActions();
    _mainMenu->setScale(0);
    _mainMenu->setEnabled(false);
    _mainMenu->runAction(fe::Sequence::create({
        easeOut(fe::ScaleTo::create(0.2f, 1.05f), 2),
        easeIn(fe::ScaleTo::create(0.05f, 1.0f), 2),
        easeOut(fe::ScaleTo::create(0.05f, 0.95f), 2),
        easeIn(fe::ScaleTo::create(0.05f, 1.0f), 2),
        fe::CallFunc::create([this] { _mainMenu->setEnabled(true); }),
    }));
}

void SettingLayer::settingSelected() {
    if (_show)
        hideMenu();
    else
        showMenu();
}

void SettingLayer::showMenu() {
    if (_show) return;
    // Opening while it still closes takes the panel over where it is.
    _panel->stopAllActions();
    // A panel caught while closing is still attached. Its hideMenuDidFinished went with the
    // stopped actions and can no longer detach it.
    if (!_panel->getParent()) addChild(_panel.get());
    _show = true;
    setMenusEnabled(false);
    checkMusicState();

    _panel->setScale(0);
    // Keeps the buttons out of sight while the panel grows, until their own appear actions below
    // bring them in.
    for (BaseButton* b : {_musicButton, _soundButton, _helpButton, _exitButton}) b->setScale(0);
    _panel->runAction(fe::Sequence::create({
        easeIn(fe::ScaleTo::create(kPanelOpenSeconds, 1.05f), 1),
        easeIn(fe::ScaleTo::create(0.1f, 1.0f), 1),
        fe::CallFunc::create(this, &SettingLayer::showMenuDidFinished),
    }));
    _musicButton->runAppearAction(0.25);
    _soundButton->runAppearAction(0.4);
    _helpButton->runAppearAction(0.55);
    _exitButton->runAppearAction(0.7);
    _shareButton->setVisible(false);
}

// Runs 0.35 s after showMenu (0.25 + 0.1). A hideMenu before then stops the sequence, so this
// never wakes a panel that is already closing.
void SettingLayer::showMenuDidFinished() {
    setTouchEnabled(true);
    setMenusEnabled(true);
}

void SettingLayer::hideMenu() {
    // A closed menu has nothing to fold away, and no closing step would enable it again.
    if (!_panel->getParent()) return;
    // A handler that leaves the dispatcher while a touch begins lets that touch through,
    // so the touch that closes the panel keeps it listening until the finger lifts.
    if (!_holdingTouch) setTouchEnabled(false);
    // Set before the animation, so the settings button's next tap opens again and onTouchEnded
    // knows to stop listening.
    _show = false;
    setMenusEnabled(false);
    _panel->stopAllActions();
    _panel->runAction(fe::Sequence::create({
        easeIn(fe::ScaleTo::create(0.25f, 0.0f), 2),
        fe::CallFunc::create(this, &SettingLayer::hideMenuDidFinished),
    }));
}

// _panel holds its own reference, so the panel and its menu outlive the removal and serve the next
// opening. The panel menu stays disabled until that opening ends.
void SettingLayer::hideMenuDidFinished() {
    _panel->removeFromParent();
    _mainMenu->setEnabled(true);
    if (isPastBeginnerLevels() && _needOtherButtons) _shareButton->setVisible(true);
}

bool SettingLayer::onTouchBegan(fe::Touch* touch) {
    // The handler stays registered while a parent is hidden, so visibility is checked up the tree;
    // a hidden screen must not swallow touches.
    for (const fe::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // The settings button, drawn over the panel's corner, folds the panel away itself.
    if (_mainMenu->isEnabled() && _settingButton->containsWorldPoint(touch->getLocation()))
        return false;
    // The panel's own buttons were asked first; a touch on the panel between them stays
    // with the panel, one anywhere else folds it away.
    const fe::Point local = _panelMenu->convertTouchToNodeSpace(touch);
    // Set before hideMenu, which reads it to decide whether the layer may stop listening now. The
    // test below uses the panel's bounding rectangle, so the corner beyond the arc counts as
    // panel. While closing, _show is false and a further touch is claimed without restarting the
    // animation.
    _holdingTouch = true;
    if (_show && !fe::Rect(fe::Point(), _panelMenu->getContentSize()).containsPoint(local))
        hideMenu();
    return true;
}

void SettingLayer::onTouchEnded(fe::Touch* touch) {
    _holdingTouch = false;
    // Finishes what hideMenu put off for an outside touch. After a touch on the open panel _show
    // is still true and the layer goes on listening.
    if (!_show) setTouchEnabled(false);
}

void SettingLayer::onTouchCancelled(fe::Touch* touch) {
    onTouchEnded(touch);
}

// The buttons keep no state of their own: the pictures come from AudioManager, and showMenu calls
// this again in case a switch changed elsewhere.
void SettingLayer::checkMusicState() {
    AudioManager* audio = AudioManager::sharedManager();
    showFrame(_musicButton, audio->isBGMMute() ? "setting-bgm-off.png" : "setting-bgm-on.png");
    showFrame(_soundButton,
              audio->isEffectMute() ? "setting-effect-off.png" : "setting-effect-on.png");
}

void SettingLayer::bgmSelected() {
    AudioManager* audio = AudioManager::sharedManager();
    audio->setBGMMute(!audio->isBGMMute());
    checkMusicState();
}

void SettingLayer::effectSelected() {
    AudioManager* audio = AudioManager::sharedManager();
    audio->setEffectMute(!audio->isEffectMute());
    checkMusicState();
}

void SettingLayer::helpSelected() {
    // Without a delegate the tap does nothing. The panel stays open either way, unless the
    // delegate closes it.
    if (_delegate) _delegate->btnHelpSelected();
}

void SettingLayer::exitSelected() {
    if (_delegate) _delegate->btnExitSelected();
}

void SettingLayer::shareSelected() {
    // Without a translation the message carries the key share_content itself as its text.
    fe::HostBridge::getInstance().sendMessage(
        "startShare",
        {{"to_be_called", "onShared"}, {"content", LocalizedString("share_content", nullptr)}});
}

void SettingLayer::moreSelected() {
    fe::HostBridge::getInstance().sendMessage("startExchangeAd");
}

void SettingLayer::rateSelected() {
    fe::HostBridge::getInstance().sendMessage("startRate");
}

// The web button's action, sent without arguments.
void SettingLayer::feedbackSelected() {
    fe::HostBridge::getInstance().sendMessage("startWeb");
}

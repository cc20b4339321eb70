/*
 * Asks whether to play on with a laser or give up, and reports the answer only after the panel has
 * left the screen. showInLayer clears the old choice, locks the menu and starts the drop-in, whose
 * last step unlocks the menu. A button stores the choice in _playOn and calls removeFromLayer; the
 * last step of that flight detaches the popup and calls playon or giveup on the game layer. The
 * same popup can be shown again and again, so each showing resets the state it relies on.
 */
#include "GameOverPopupLayer.h"

#include "Actions.h"
#include "BaseButton.h"
#include "BuyItemPopupLayer.h"
#include "ElementModelProvider.h"
#include "GameScene.h"
#include "LocalizedString.h"
#include "Log.h"
#include "SpriteFrameCache.h"

namespace {

constexpr int kContentZOrder = 3;
constexpr int kSeparatorZOrder = 2;
constexpr int kLaserIconZOrder = 4;
constexpr int kButtonZOrder = 3;
constexpr float kItemBoxScale = 0.7f;
const fe::Size kPlayOnSize(320, 82);

// The provider hands over a reference of its own. The handle takes another and the first is
// released, which leaves the handle as the one owner here; it is empty when no laser could be
// made.
fe::RefPtr<ItemModel> makeLaser() {
    auto* laser = static_cast<ItemModel*>(
        ElementModelProvider::createElementMode(ItemEidLaser, ElementTypeItem));
    fe::RefPtr<ItemModel> handle(laser);
    if (laser) laser->release();
    return handle;
}

// easeIn starts slowly and gathers speed, easeOut does the reverse. Used in turn, they make the
// panel's bounces look like a rise that slows and a fall that quickens.
fe::ActionInterval* easeIn(fe::ActionInterval* action) {
    return fe::EaseIn::create(action, 2);
}
fe::ActionInterval* easeOut(fe::ActionInterval* action) {
    return fe::EaseOut::create(action, 2);
}

}  // namespace

GameOverPopupLayer* GameOverPopupLayer::create() {
    auto* popup = new GameOverPopupLayer();
    if (popup->init()) return fe::autoreleased(popup);
    popup->release();
    return nullptr;
}

bool GameOverPopupLayer::init() {
    // The base init also brings about initContents, which builds the two buttons checked next.
    if (!BasePopupLayer::init()) return false;
    // Without its two buttons the player could never leave the popup.
    if (!_playOnButton || !_giveUpButton) {
        fe::log("GameOverPopupLayer: the play-on or give-up button's pictures are missing");
        return false;
    }
    return true;
}

void GameOverPopupLayer::initContents() {
    // Must run first, since the content layer, the menu and the close button used below belong to
    // the base.
    BasePopupLayer::initContents();
    fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/items-plus.plist");
    fe::Node* content = contentLayer();
    fe::Menu* buttons = menu();
    const fe::Point c = contentCentre();
    // Made before the box and the labels, which read it. Without a laser the name and description
    // stay empty and the popup still works.
    _laser = makeLaser();
    buttons->setTouchPriority(kMenuTouchPriority);
    // Hidden and disabled too, so that the way out leads through one of the two choices.
    if (BaseButton* close = closeButton()) {
        close->setVisible(false);
        close->setEnabled(false);
    }

    _itemBox = ItemShowBoxLayer::create();
    if (_itemBox) {
        _itemBox->setItem(_laser.get());
        _itemBox->hideNumber();
        _itemBox->setIgnoreAnchorPointForPosition(false);
        _itemBox->setScale(kItemBoxScale);
        _itemBox->setPosition(c + fe::Point(-116, 76));
        content->addChild(_itemBox.get(), kContentZOrder);
    }

    _separator = spriteWithFrameName("gameover-line.png");
    _separator->setPosition(c + fe::Point(0, -70));
    content->addChild(_separator.get(), kSeparatorZOrder);

    _playOnButton =
        LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png", "popup-btn-playon.png");
    // A missing button is merely skipped here; init notices the gap afterwards and fails the whole
    // popup.
    if (_playOnButton) {
        _playOnButton->setAnchorPoint(fe::Point(0.5f, 0.5f));
        _playOnButton->setContentSize(kPlayOnSize);
        _playOnButton->setPosition(c + fe::Point(-32, -148));
        _playOnButton->setCallback(handler(this, &GameOverPopupLayer::btnPlayOnClick));
        buttons->addChild(_playOnButton.get(), kButtonZOrder);
    }
    _giveUpButton =
        LevelNormalButton::createWithSpriteFrameNames("popup-btn-back.png", "popup-btn-giveup.png");
    if (_giveUpButton) {
        _giveUpButton->setAnchorPoint(fe::Point(0.5f, 0.5f));
        _giveUpButton->setPosition(c + fe::Point(0, -246));
        _giveUpButton->setCallback(handler(this, &GameOverPopupLayer::btnGiveUpClick));
        buttons->addChild(_giveUpButton.get(), kButtonZOrder);
    }

    _titleLabel = fe::LabelTTF::create(LocalizedString("game_over_use_booster", nullptr),
                                       "AmericanTypewriter-CondensedBold", 40);
    _titleLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _titleLabel->setPosition(c + fe::Point(106, 130));
    content->addChild(_titleLabel.get(), kContentZOrder);

    _itemNameLabel = fe::LabelTTF::create(_laser ? _laser->name() : "", "Marker Felt", 38);
    _itemNameLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _itemNameLabel->setPosition(c + fe::Point(110, 60));
    content->addChild(_itemNameLabel.get(), kContentZOrder);

    _descriptionLabel = fe::LabelTTF::create(_laser ? _laser->description() : "", "Marker Felt", 28,
                                             fe::Size(224, 100), fe::TextHAlignment::Center,
                                             fe::TextVAlignment::Center);
    _descriptionLabel->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _descriptionLabel->setPosition(c + fe::Point(100, -24));
    content->addChild(_descriptionLabel.get(), kContentZOrder);

    // The laser stands just right of the play-on button, its sight light above it.
    const fe::Point playOn = c + fe::Point(-32, -148);
    _laserIcon = spriteWithFrameName("lasergun-icon.png");
    // Half the button's width plus 32 puts the icon 160 right of the content's centre (-32 + 160 +
    // 32) and 130 below it (-148 + 18).
    _laserIcon->setPosition(fe::Point(playOn.x + kPlayOnSize.width / 2 + 32, playOn.y + 18));
    content->addChild(_laserIcon.get(), kLaserIconZOrder);
    _sightLight = spriteWithFrameName("gunsight-light-point.png");
    // Given in the icon's own coordinates; as its child, the light grows together with the icon.
    _sightLight->setPosition(fe::Point(0, 90));
    _laserIcon->addChild(_sightLight.get());
}

// Just below the screen: with its anchor in the middle, a panel 600 high gets y = -300, so its top
// edge lies at 0. Both the drop-in and the exit use this place.
fe::Point GameOverPopupLayer::hiddenPosition() const {
    fe::Node* content = contentLayer();
    return fe::Point(content->getPosition().x, -content->getContentSize().height / 2);
}

void GameOverPopupLayer::showInLayer(fe::Node* node) {
    if (!node || getParent() == node) return;
    BasePopupLayer::showInLayer(node);
    // Cleared before anything moves, so a choice from an earlier showing cannot be delivered by
    // this one. The menu stays locked until enterActionDidFinished.
    _playOn = false;
    _leaving = false;
    setAnimating(true);
    menu()->setEnabled(false);
    // A booster offer already up stays in front: its buttons and its claim on every touch
    // are asked before this popup's buttons, which came on stage after it.
    for (fe::Node* child : node->getChildren())
        if (auto* offer = dynamic_cast<BuyItemPopupLayer*>(child)) offer->takeTouchesFirst();

    runEnterAction();
    _playOnButton->runAppearAction(0.6);
    _giveUpButton->runAppearAction(0.7);
    runLaserIconAction();
}

void GameOverPopupLayer::runEnterAction() {
    fe::Node* content = contentLayer();
    const fe::Point target = contentCentre();
    // An earlier flight may have been cut off half way, leaving the panel displaced or squashed to
    // 1.02 by 0.98, so position and scale are both set anew.
    content->stopAllActions();
    content->setScale(1);
    content->setPosition(hiddenPosition());
    // The panel lands, bounces up by 31, falls back, dips by 10 and settles. That takes 0.2333 + 4
    // x 0.1, about 0.63 s, and only then does the menu open.
    content->runAction(fe::Sequence::create({
        fe::EaseIn::create(fe::MoveTo::create(0.2333f, target), 1.5f),
        easeOut(fe::Spawn::create(fe::MoveTo::create(0.1f, target + fe::Point(0, 31)),
                                  fe::ScaleTo::create(0.1f, 1.02f, 0.98f))),
        easeIn(fe::Spawn::create(fe::MoveTo::create(0.1f, target), fe::ScaleTo::create(0.1f, 1))),
        easeOut(fe::MoveTo::create(0.1f, target - fe::Point(0, 10))),
        easeIn(fe::MoveTo::create(0.1f, target)),
        fe::CallFunc::create(this, &GameOverPopupLayer::enterActionDidFinished),
    }));
}

void GameOverPopupLayer::runLaserIconAction() {
    _laserIcon->stopAllActions();
    // Unseen at scale 0 through the one second of delay, which outlasts the panel's drop, and then
    // it springs up.
    _laserIcon->setScale(0);
    _laserIcon->runAction(fe::Sequence::create(
        fe::DelayTime::create(1), fe::EaseBackOut::create(fe::ScaleTo::create(0.2667f, 1))));
    // The pulse never ends by itself, so the old one is stopped first; otherwise each new showing
    // would add another on top. One round takes 3/12 + 2 x 0.125 = 0.5 s.
    _sightLight->stopAllActions();
    _sightLight->runAction(fe::RepeatForever::create(fe::Sequence::create({
        fe::ScaleTo::create(1.0f / 12, 0.8f),
        fe::ScaleTo::create(1.0f / 12, 1),
        fe::ScaleTo::create(1.0f / 12, 0.8f),
        fe::ScaleTo::create(0.125f, 1.14f),
        fe::ScaleTo::create(0.125f, 1),
    })));
}

void GameOverPopupLayer::enterActionDidFinished() {
    setAnimating(false);
    menu()->setEnabled(true);
}

void GameOverPopupLayer::removeFromLayer() {
    // Off stage the exit could never end; leaving twice would deliver the choice twice.
    if (!getParent() || _leaving) return;
    _leaving = true;
    setAnimating(true);
    menu()->setEnabled(false);
    fe::Node* content = contentLayer();
    // Also ends a drop-in still under way, whose last step would unlock the menu in the middle of
    // the exit.
    content->stopAllActions();
    content->runAction(fe::Sequence::create({
        easeOut(fe::MoveBy::create(0.1f, fe::Point(0, 20))),
        easeIn(fe::MoveTo::create(1.0f / 6, hiddenPosition())),
        fe::CallFunc::create(this, &GameOverPopupLayer::exitActionDidFinished),
    }));
}

void GameOverPopupLayer::exitActionDidFinished() {
    _leaving = false;
    setAnimating(false);
    menu()->setEnabled(true);
    // The base version is named outright, as this class's own would start another flight.
    // Detaching comes before the choice is delivered, so the popup is off stage when the game
    // layer acts. _gameLayer and _playOn are read afterwards, so something besides the parent must
    // hold the popup, as the play screen does.
    BasePopupLayer::removeFromLayer();
    if (!_gameLayer) return;
    if (_playOn)
        _gameLayer->playon();
    else
        _gameLayer->giveup();
}

// Only looks at the stock; the laser is taken later, when the game layer's playon uses it. With
// none in stock _playOn stays false and the popup stays open, so after buying one the player
// presses play on again.
void GameOverPopupLayer::btnPlayOnClick() {
    Resource* lasers = GameScene::currentPlayer()->getResourceInfo()->getResource(ItemEidLaser);
    if (lasers && lasers->count() > 0) {
        _playOn = true;
        removeFromLayer();
        return;
    }
    // The offer opens above this popup, which stays for the choice once it is gone.
    fe::RefPtr<ItemModel> laser = makeLaser();
    // The offer keeps its own reference to the item, so this handle may end with the method.
    if (_gameLayer && laser) _gameLayer->buyItem(laser.get());
}

// The choice is written before removeFromLayer checks for an exit already running; it is the
// locked menu that keeps a late press from changing a choice on its way out.
void GameOverPopupLayer::btnGiveUpClick() {
    _playOn = false;
    removeFromLayer();
}

void GameOverPopupLayer::onTouchEnded(fe::Touch*) {}

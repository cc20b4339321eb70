/*
 * Builds and drives the scrolling level map. init() stacks a far picture and a near one, fills
 * them with garnishes, clouds and level buttons, and keeps touches off until the opening jump has
 * called enterActionDidFinished(). A touch is then either a press on a button, which ends in a
 * popup, or a drag, which ends in a glide and a bounce. Scrolling goes through the four-argument
 * scrollLayer(), which owns _scrollOffset and derives both layers' positions and the sky objects
 * from it. After a level, popupLevelRecord() unlocks the next button and next() plays the unlock
 * animation.
 */
#include "LaunchLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "BaseGarnish.h"
#include "CloudGenerator.h"
#include "DeviceLanguage.h"
#include "Director.h"
#include "GameData.h"
#include "GameDataHelper.h"
#include "GameScene.h"
#include "HelpLayer.h"
#include "HostBridge.h"
#include "Image.h"
#include "LevelDetailPopupLayer.h"
#include "LevelRecordInfo.h"
#include "LevelWinPopupLayer.h"
#include "LifeSprite.h"
#include "Log.h"
#include "Player.h"
#include "SettingLayer.h"
#include "SpriteFrameCache.h"
#include "Touch.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

using namespace fe;

namespace {

constexpr int kBackgroundTileKinds = 6;
// The last kind of sky repeats up to the top of the map.
constexpr int kBackgroundTileRepeats = 32;
constexpr float kBackgroundShift = 15;
constexpr int kRackCount = 19;
// One rack a page of 22 levels, as high as the page.
constexpr float kRackSpacing = 2210;
// Buttons and decorations stand on the bottom rack's foot.
constexpr float kRackFoot = 100;
// Racks take z 0 to 18, garnishes 50 plus their own z, buttons 100, so an entry whose z is above
// 50 is drawn over the buttons.
constexpr int kLevelZ = 100;
constexpr int kGarnishZ = 50;
constexpr int kTopCloudZ = 1000;
constexpr int kLivesZ = 50;
constexpr int kHelpZ = 10;
// The map keeps this much picture beyond the bounds the player is taken back to.
constexpr float kBottomMargin = 5;
constexpr float kTopMargin = 200;

// The sun crosses the sky between these offsets, the second sky picture between the next.
struct SkyWindow {
    float from, to;
};
constexpr SkyWindow kSunWindow{1200, 3500};
constexpr SkyWindow kSkyWindow{4200, 6500};

}  // namespace

LaunchLayer* LaunchLayer::create() {
    // A new object starts with one reference: autoreleased() passes it on to the pool, and a
    // failed init() gives it back here.
    auto* layer = new LaunchLayer();
    if (layer->init()) return autoreleased(layer);
    layer->release();
    return nullptr;
}

// Defined here, where the popup, garnish and cloud types are complete: the header only
// forward-declares them, and releasing the RefPtr members needs the full classes.
LaunchLayer::~LaunchLayer() = default;

bool LaunchLayer::init() {
    if (!Layer::init()) return false;
    Image::setPVRImagesHavePremultipliedAlpha(true);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("launch/launch.plist");
    // The first atlas to name a frame keeps it, so Chinese texts win over English ones.
    if (currentLanguage() == LanguageType::Chinese)
        frames->addSpriteFramesWithFile("text-ch.plist");
    frames->addSpriteFramesWithFile("text-en.plist");

    setKeypadEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    scheduleUpdate();
    setContentSize(Director::getInstance().getVisibleSize());

    initBackgroud();
    initContentLayer();
    initForeground();
    initPopups();
    loadGarnish();
    loadClouds();
    loadLevels();

    const Size size = getContentSize();
    // On a screen 960 high the scaled picture measures 0.65 * 41190 = 26773.5, so scrollLayer()
    // lets the offset run from 0 to 25813.5. These bounds run from 5 to 25618.5, which leaves a
    // drag 5 points of overshoot at the bottom and 195 at the top before the map is taken back.
    _scrollBounds = Rect(0, kBottomMargin, size.width,
                         kContentScale * kContentHeight - size.height - kTopMargin);
    runScaleAction();
    HostBridge::getInstance().sendMessage("startChartboost");
    return true;
}

// --- building

void LaunchLayer::initBackgroud() {
    const Size size = getContentSize();
    _backgroundLayer = Node::create();
    _backgroundLayer->setScale(kBackgroundScale);
    _backgroundLayer->setAnchorPoint(Point(0.5f, 0));
    _backgroundLayer->setPosition(Point(size.width / 2 - kBackgroundShift, 0));
    addChild(_backgroundLayer.get(), 0);

    const float x = size.width / 2 + kBackgroundShift;
    float y = 0;
    if (Sprite* bottom = Sprite::create("launch/launch-bottom-back.png")) {
        bottom->setAnchorPoint(Point(0.5f, 0));
        bottom->setPosition(Point(x, 0));
        _backgroundLayer->addChild(bottom);
        // The first tile overlaps the bottom picture a little, so no seam shows.
        y = bottom->getContentSize().height - 2;
    }
    // Tiles 1 to 6 come first, then picture 6 another 32 times. A picture that cannot be loaded
    // adds nothing to y, so the next one closes the gap.
    for (int i = 0; i < kBackgroundTileKinds + kBackgroundTileRepeats; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "launch/background/launch-bg-%02d.png",
                      std::min(i + 1, kBackgroundTileKinds));
        Sprite* tile = Sprite::create(name);
        if (!tile) continue;
        tile->setAnchorPoint(Point(0.5f, 0));
        tile->setPosition(Point(x, y));
        _backgroundLayer->addChild(tile);
        y += tile->getContentSize().height;
    }
    // Set last, as the height is the sum of the stacked pictures. The width is what
    // relocateGarnishes() measures the sky objects' path by.
    _backgroundLayer->setContentSize(Size(size.width, y));
}

void LaunchLayer::initContentLayer() {
    const Size size = getContentSize();
    _contentLayer = Node::create();
    _contentLayer->setScale(kContentScale);
    _contentLayer->setAnchorPoint(Point(0.5f, 0));
    _contentLayer->setPosition(Point(size.width / 2, 0));
    _contentLayer->setContentSize(Size(size.width, kContentHeight));
    addChild(_contentLayer.get(), 0);
    for (int i = 0; i < kRackCount; ++i) {
        Sprite* rack = Sprite::create("launch/launch-rack.png");
        if (!rack) break;
        rack->setAnchorPoint(Point(0.5f, 0));
        rack->setPosition(Point(size.width / 2, kRackFoot + kRackSpacing * static_cast<float>(i)));
        _contentLayer->addChild(rack, i);
    }
}

void LaunchLayer::initPopups() {
    const Size size = getContentSize();
    // Built once and shown again for every level; added to the map only while shown.
    _levelDetailPopup = LevelDetailPopupLayer::create();
    _levelWinPopup = LevelWinPopupLayer::create();
    for (LevelPopupLayer* popup : {static_cast<LevelPopupLayer*>(_levelDetailPopup.get()),
                                   static_cast<LevelPopupLayer*>(_levelWinPopup.get())}) {
        if (!popup) continue;
        popup->setPosition(Point(size.width / 2, size.height / 2));
        popup->setLaunchLayer(this);
    }
    _settingLayer = SettingLayer::create();
    if (_settingLayer) {
        _settingLayer->setAnchorPoint(Point(0, 0));
        _settingLayer->setPosition(Point(0, 0));
        _settingLayer->setNeedBackButton(true);
        addChild(_settingLayer.get(), 0);
        _settingLayer->setVisible(false);
        _settingLayer->setDelegate(this);
    }
    // Above the level popups, so the lives stay in sight while one is up.
    _lifeSprite = LifeSprite::create();
    if (_lifeSprite) {
        _lifeSprite->setIgnoreAnchorPointForPosition(false);
        _lifeSprite->setAnchorPoint(Point(0, 1));
        _lifeSprite->setPosition(Point(10, size.height - 10));
        addChild(_lifeSprite.get(), kLivesZ);
        _lifeSprite->setVisible(false);
    }
}

void LaunchLayer::loadGarnish() {
    const float cw = _contentLayer->getContentSize().width;
    const float ch = _contentLayer->getContentSize().height;
    // An entry of an unknown kind or picture is skipped; the factory logs it once.
    for (const Value& entry : GameDataHelper::defaultHelper()->getGarnishesDictionary()) {
        if (entry.getType() != Value::Type::Map) continue;
        const ValueMap& dict = entry.asValueMap();
        BaseGarnish* garnish = BaseGarnish::createWithSpriteFrameName(
            IntValueForKey(dict, "type"), StringValueForKey(dict, "img"));
        if (!garnish) continue;
        // x counts from the middle of the map and y from the rack's foot: an entry at x -50, y 300
        // lands at cw / 2 - 50, 400.
        garnish->setPosition(
            Point(cw / 2 + floatValueForKey(dict, "x"), floatValueForKey(dict, "y") + kRackFoot));
        _contentLayer->addChild(garnish, IntValueForKey(dict, "z") + kGarnishZ);
        _garnishes.pushBack(garnish);
    }

    _sun = BaseGarnish::createWithSpriteFrameName(BaseGarnish::kKindSun, "garnish-11.png");
    _skyDecoration =
        BaseGarnish::createWithSpriteFrameName(BaseGarnish::kKindStill, "garnish-13.png");
    for (BaseGarnish* sky : {_sun.get(), _skyDecoration.get()}) {
        if (!sky) continue;
        sky->setVisible(false);
        _backgroundLayer->addChild(sky, kGarnishZ);
    }

    _topCloud = Sprite::create("launch/launch-top-cloud.png");
    if (_topCloud) {
        _topCloud->setAnchorPoint(Point(0.5f, 1));
        _topCloud->setPosition(Point(cw / 2, ch + 40));
        _contentLayer->addChild(_topCloud.get(), kTopCloudZ);
        if (Sprite* tip = Sprite::createWithSpriteFrameName("launch-top-tip.png")) {
            const Size cloud = _topCloud->getContentSize();
            tip->setPosition(Point(cloud.width / 2, cloud.height / 2));
            _topCloud->addChild(tip, 0);
        }
    }
}

void LaunchLayer::loadClouds() {
    _cloudGenerators = CloudGenerator::createMapGenerators(_backgroundLayer.get());
}

LevelRecord* LaunchLayer::levelRecord(int levelNumber) {
    LevelRecordInfo* records = GameScene::currentPlayer()->getLevelRecordInfo();
    return dynamic_cast<LevelRecord*>(records->getElement(levelNumber));
}

void LaunchLayer::loadLevels() {
    LevelRecordInfo* records = GameScene::currentPlayer()->getLevelRecordInfo();
    const float cw = _contentLayer->getContentSize().width;
    LevelSprite* candidate = nullptr;
    // The records need not come in level order: locks look up the previous level, and the
    // current level is the highest unlocked one wherever it stands in the list.
    for (UserElement* element : records->elements()) {
        auto* record = dynamic_cast<LevelRecord*>(element);
        if (!record) continue;
        auto* previous = dynamic_cast<LevelRecord*>(records->getElement(record->eid() - 1));
        LevelSprite* button = LevelSprite::create(record);
        if (!button) {
            log("LaunchLayer: the button of level %d could not be built", record->eid());
            continue;
        }
        // Level 7 is locked while the record of level 6 exists and is not challenged. A level with
        // no record before it starts unlocked.
        button->setLock(previous && !previous->isChallenged());
        if (!button->isLocked() && (!candidate || record->eid() > candidate->getTag()))
            candidate = button;
        const LevelModel* model = record->levelModel();
        const Point place = model ? model->position() : Point();
        button->setPosition(Point(cw / 2 + place.x, place.y + kRackFoot));
        // The tag carries the level number: findLevelSprite() searches by it, the comparison above
        // reads it from the candidate, and onTouchEnded() gets back to the record through it.
        button->setTag(record->eid());
        _contentLayer->addChild(button, kLevelZ, record->eid());
        _levelSprites.pushBack(button);
    }
    setUserCurrentLevel(candidate);
}

// --- the opening scroll

void LaunchLayer::runScaleAction() {
    // Touches stay off until the callback turns them on, so the scroll at the end has to run even
    // when no button was found and dy is 0.
    setTouchEnabled(false);
    // A stored level the list does not hold (a shorter list, a garbled store) opens on the
    // highest unlocked level instead.
    LevelSprite* button = findLevelSprite(GameData::getInstance()->getCurrentLevel());
    if (!button) button = _currentLevel.get();
    float dy = 0;
    // dy brings the button to about mid-screen; scrollLayer() shortens it for a level near either
    // end of the map.
    if (button) {
        const float y = screenYOfContent(button->getPosition()) +
                        button->getContentSize().height * button->getAnchorPoint().y;
        dy = getContentSize().height / 2 - y;
    }
    scrollLayer(Point(0, dy), false, this, callfunc_selector(LaunchLayer::enterActionDidFinished));
}

void LaunchLayer::enterActionDidFinished() {
    _entered = true;
    setTouchEnabled(true);
    if (_settingLayer) {
        _settingLayer->setVisible(true);
        _settingLayer->runAppearAction();
    }
    if (_lifeSprite) _lifeSprite->setVisible(true);
}

// --- scrolling

float LaunchLayer::screenYOfContent(Point p) const {
    return _contentLayer->convertToWorldSpace(p).y;
}

void LaunchLayer::scrollLayer(Point delta) {
    scrollLayer(delta, false, nullptr, nullptr);
}

void LaunchLayer::scrollLayer(Point delta, bool animated) {
    scrollLayer(delta, animated, nullptr, nullptr);
}

void LaunchLayer::scrollLayer(Point delta, bool animated, Ref* target, SEL_CallFunc callback) {
    // A bounce still running would fight the new position. Its callback is dropped with it, since
    // both sit in the sequence that carries the tag.
    _backgroundLayer->stopActionByTag(kScrollActionTag);
    _contentLayer->stopActionByTag(kScrollActionTag);
    // The picture never uncovers the screen's top or bottom.
    const float height = getContentSize().height;
    const float top = screenYOfContent(Point(0, _contentLayer->getContentSize().height));
    if (top + delta.y < height) delta.y = height - top;
    // With the foot 30 points below the screen's bottom edge, a delta of 50 is cut to 30. This
    // check comes second, so it wins should the picture be shorter than the screen.
    const float bottom = screenYOfContent(Point(0, 0));
    if (bottom + delta.y > 0) delta.y = -bottom;

    // The offset counts how far up the map the view stands, so a picture moving down raises it.
    // From 1000, a delta of -100 gives 1100: the near layer goes to y -1100, the far one to 0.52
    // times that, -572. The offset takes its final value at once, even while the layers are still
    // on their way there.
    _scrollOffset = _scrollOffset - delta;
    relocateGarnishes();
    const Point backgroundTarget(_backgroundLayer->getPositionX(), -kParallax * _scrollOffset.y);
    const Point contentTarget(_contentLayer->getPositionX(), -_scrollOffset.y);
    const bool hasCallback = target && callback;
    if (animated) {
        // The time grows with the distance: 150 points at 300 a second take half a second.
        const double duration = std::fabs(delta.y) / kBounceSpeed;
        _backgroundLayer->runAction(ScrollAction(backgroundTarget, duration));
        ActionInterval* move = ScrollAction(contentTarget, duration);
        if (hasCallback) {
            // The sequence is a new action, so it needs the tag itself; stopActionByTag() looks at
            // the action the node runs, not at those inside it.
            move = Sequence::create(move, CallFunc::create(target, callback));
            move->setTag(kScrollActionTag);
        }
        _contentLayer->runAction(move);
        return;
    }
    // Without animation the callback runs as an action of its own without the scroll tag, so a
    // later scroll does not cancel it.
    _backgroundLayer->setPosition(backgroundTarget);
    _contentLayer->setPosition(contentTarget);
    // Called on the next step of the animations, never from inside this call.
    if (hasCallback) _contentLayer->runAction(CallFunc::create(target, callback));
}

void LaunchLayer::deaccelerateScrolling(float) {
    // A finger put down stops the glide where it is.
    if (_touching) {
        unschedule(&LaunchLayer::deaccelerateScrolling);
        return;
    }
    const Point before = _scrollOffset;
    // The velocity is in points a call, not a second. A last step of 20 points falls to 1 or less
    // after 59 calls, having moved the map about 380 points if no end stops it.
    scrollLayer(_velocity);
    _velocity = _velocity * kInertiaDecay;
    const bool spent = std::fabs(_velocity.x) <= 1 && std::fabs(_velocity.y) <= 1;
    // An unchanged offset means the clamp in scrollLayer() has stopped the map at an end, so the
    // rest of the speed is dropped at once.
    if (spent || _scrollOffset == before) {
        unschedule(&LaunchLayer::deaccelerateScrolling);
        relocateLayer();
    }
}

void LaunchLayer::relocateLayer() {
    // Within the bounds nothing moves. Past them dy is the overshoot, and scrollLayer() subtracts
    // it: at offset 0 with a lowest of 5, dy is -5 and the new offset is 5.
    const float lowest = _scrollBounds.getMinY(), highest = _scrollBounds.getMaxY();
    float dy = 0;
    if (_scrollOffset.y > highest)
        dy = _scrollOffset.y - highest;
    else if (_scrollOffset.y < lowest)
        dy = _scrollOffset.y - lowest;
    else
        return;
    scrollLayer(Point(0, dy), true);
}

void LaunchLayer::relocateGarnishes() {
    const float bgWidth = _backgroundLayer->getContentSize().width;
    const float height = getContentSize().height;
    const float offset = _scrollOffset.y;
    // Both cross the sky on a low arch, the sun from the right, the other from the left.
    auto place = [&](Sprite* sky, SkyWindow window, bool fromRight) {
        if (!sky) return;
        const bool inWindow = offset > window.from && offset < window.to;
        sky->setVisible(inWindow);
        if (!inWindow) return;
        const Size s = sky->getContentSize();
        // t runs from 0 to 1 across the window. Halfway, at offset 2350 for the sun, x is the
        // middle of the layer; at either end x lies half the object's width outside it.
        const float t = (offset - window.from) / (window.to - window.from);
        const float x = fromRight ? (bgWidth + s.width) * (1 - t) - s.width / 2
                                  : -s.width / 2 + (bgWidth + s.width) * t;
        // The layer itself slides down by kParallax * offset, so the same amount is added here for
        // the object to climb along. Apart from that climb it stands highest at t 0.5 and half its
        // height lower at the window's ends.
        const float y = height + kParallax * offset - s.height / 2 - std::fabs(t - 0.5f) * s.height;
        sky->setPosition(Point(x, y));
    };
    place(_sun.get(), kSunWindow, true);
    place(_skyDecoration.get(), kSkyWindow, false);
}

void LaunchLayer::update(float dt) {
    for (CloudGenerator* generator : _cloudGenerators) generator->update(dt);
}

// --- touches

bool LaunchLayer::isHeldTouch(const Touch* touch) const {
    return _touching && touch->getID() == _touchId;
}

void LaunchLayer::forgetTouch() {
    setSelectLevel(nullptr);
    _pressMode = 0;
    _touching = false;
    _moved = false;
}

bool LaunchLayer::onTouchBegan(Touch* touch) {
    if (!_entered) return false;
    // Another finger is claimed, so nothing under the map hears it, but it neither drags
    // the map from where it lies nor presses a button.
    if (_touching) return true;
    _touching = true;
    _touchId = touch->getID();
    const Point inContent = _contentLayer->convertTouchToNodeSpace(touch);
    LevelSprite* picked = FindLevelSpritesContainPoint(inContent, _levelSprites);
    // A locked button counts as bare map: the touch starts a drag.
    if (picked && !picked->isLocked()) {
        _pressMode = 1;
        setSelectLevel(picked);
    } else {
        _pressMode = 0;
        _lastTouch = convertTouchToNodeSpace(touch);
        _moved = false;
        _velocity = Point();
    }
    return true;
}

void LaunchLayer::onTouchMoved(Touch* touch) {
    if (!_entered || !isHeldTouch(touch)) return;
    if (_pressMode == 1) {
        // The delta is one step, not the whole way: moves of 3 points each keep the press however
        // many follow. When it does turn into a drag, _lastTouch restarts here, so the map does
        // not jump by the way already gone.
        if (std::fabs(touch->getDelta().y) > kPressSlop) {
            setSelectLevel(nullptr);
            _pressMode = 0;
            _lastTouch = convertTouchToNodeSpace(touch);
            _moved = false;
            _velocity = Point();
        }
        return;
    }
    _moved = true;
    const Point p = convertTouchToNodeSpace(touch);
    Point step = p - _lastTouch;
    step.x = 0;
    _lastTouch = p;
    _velocity = step;
    scrollLayer(step);
}

void LaunchLayer::onTouchEnded(Touch* touch) {
    if (!_entered || !isHeldTouch(touch)) return;
    if (_pressMode == 1) {
        if (_selectedLevel) {
            // A level not yet challenged needs a life to open, and without one the purchase comes
            // up instead; a challenged level opens even with no lives left.
            LevelRecord* record = levelRecord(_selectedLevel->getTag());
            if (record && !record->isChallenged() && GameData::getInstance()->getLifeCount() < 1)
                popupBuyLife();
            else if (record)
                popupLevelDetail(record);
        }
        setSelectLevel(nullptr);
        _pressMode = 0;
    } else if (_moved) {
        // The glide relies on _touching being cleared below: it stops itself while a finger is
        // held.
        schedule(&LaunchLayer::deaccelerateScrolling);
    } else {
        // A still touch may have stopped a glide beyond the bounds, and that glide ended without
        // settling the map.
        relocateLayer();
    }
    _touching = false;
    _moved = false;
}

void LaunchLayer::onTouchCancelled(Touch* touch) {
    if (!isHeldTouch(touch)) return;
    // A drag the system took away must not leave the map beyond its ends.
    if (_entered && _pressMode == 0) relocateLayer();
    forgetTouch();
}

void LaunchLayer::onExit() {
    // Left set, _touching would make onTouchBegan() take the next finger for a second one and
    // ignore it.
    if (_touching) forgetTouch();
    Layer::onExit();
}

// --- buttons

LevelSprite* LaunchLayer::findLevelSprite(int levelNumber) const {
    for (LevelSprite* button : _levelSprites)
        if (button->getTag() == levelNumber) return button;
    return nullptr;
}

void LaunchLayer::setSelectLevel(LevelSprite* button) {
    // Stopping the running actions first keeps growing and shrinking from working on the same
    // scale at once. Passing nullptr just lets go of the old button.
    if (_selectedLevel) {
        _selectedLevel->stopAllActions();
        _selectedLevel->runAction(EaseBackOut::create(ScaleTo::create(0.15f, 1)));
    }
    if (button) {
        button->stopAllActions();
        button->runAction(EaseBackOut::create(ScaleTo::create(0.15f, 0.9f)));
    }
    _selectedLevel = button;
}

void LaunchLayer::setUserCurrentLevel(LevelSprite* button) {
    if (_currentLevel) _currentLevel->stopHighlightAnimation();
    _currentLevel = button;
    if (button) button->runHighlightAnimation();
}

void LaunchLayer::reloadLevel(LevelRecord* record) {
    if (!record) return;
    if (LevelSprite* button = findLevelSprite(record->eid())) button->setStarCount(record->star());
}

// --- popups and the unlock sequence

void LaunchLayer::popupLevelDetail(LevelRecord* record) {
    // Accepting nullptr here lets retry() pass on a lookup that found nothing.
    if (!record || !_levelDetailPopup) return;
    _levelDetailPopup->setLevelRecord(record);
    _levelDetailPopup->showInLayer(this);
    AudioManager::sharedManager()->playEffect("audio/popup-in.wav");
}

void LaunchLayer::popupBuyLife() {
    if (_lifeSprite) _lifeSprite->showBuy();
}

void LaunchLayer::popupLevelRecord(LevelRecord* record) {
    if (!record) return;
    if (_levelWinPopup) {
        _levelWinPopup->setLevelRecord(record);
        _levelWinPopup->showInLayer(this);
        // A level list that ends early has no level after its last one to go on to.
        if (!levelRecord(record->eid() + 1)) {
            _levelWinPopup->nextButton()->setVisible(false);
            _levelWinPopup->nextButton()->setEnabled(false);
        }
    }
    // Cleared first, so an early return below cannot leave a mark from an earlier level.
    _unlockPending = false;
    if (!record->isChallenged() || record->eid() >= LevelSprite::kLastPlayableLevel) return;
    LevelSprite* nextButton = findLevelSprite(record->eid() + 1);
    if (!nextButton || !nextButton->isLocked()) return;
    scrollLayer(
        Point(0, getContentSize().height / 2 - screenYOfContent(nextButton->getPosition())));
    // The lock is lifted right away, so the new level answers to a press even if the player closes
    // the popup without going on. The flag only tells next() that the unlock animation has yet to
    // be played.
    _unlockPending = true;
    nextButton->setLock(false);
    setUserCurrentLevel(nextButton);
}

void LaunchLayer::next(LevelRecord* record) {
    if (!record) return;
    // A level list that ends early has nothing after its last level.
    LevelRecord* following = levelRecord(record->eid() + 1);
    if (!following) return;
    if (_unlockPending)
        runUnlockAction(following);
    else
        popupLevelDetail(following);
}

void LaunchLayer::retry(LevelRecord* record) {
    if (!record) return;
    // Looks the record up again in the player's list instead of using the one given.
    popupLevelDetail(levelRecord(record->eid()));
}

void LaunchLayer::runUnlockAction(LevelRecord* record) {
    _unlockPending = false;
    // Held by a RefPtr, so the record lives until the animation reports back.
    _unlockRecord = record;
    setTouchEnabled(false);
    // A finger still down on the map ends unheard while touches are off.
    if (_touching) forgetTouch();
    unlockActionDidStart();
    // No sparkle while the plate swings.
    setUserCurrentLevel(nullptr);
}

void LaunchLayer::unlockActionDidStart() {
    LevelSprite* button = _unlockRecord ? findLevelSprite(_unlockRecord->eid()) : nullptr;
    if (!button) {
        // Without a button there is no animation to report back, so the finish is called directly;
        // touches would stay off otherwise.
        unlockActionDidFinish();
        return;
    }
    button->runUnlockAnimation(this, callfunc_selector(LaunchLayer::unlockActionDidFinish));
}

void LaunchLayer::unlockActionDidFinish() {
    setTouchEnabled(true);
    // Moved to a local, so the member is free for another unlock while the record stays alive for
    // the popup.
    RefPtr<LevelRecord> record = std::move(_unlockRecord);
    _unlockRecord = nullptr;
    if (!record) return;
    popupLevelDetail(record.get());
    setUserCurrentLevel(findLevelSprite(record->eid()));
}

// --- the settings menu

void LaunchLayer::btnHelpSelected() {
    if (_settingLayer) _settingLayer->hideMenu();
    if (HelpLayer* help = HelpLayer::create()) addChild(help, kHelpZ);
}

void LaunchLayer::btnExitSelected() {
    Director::getInstance().end();
}

// --- free functions

ActionInterval* ScrollAction(Point target, double duration) {
    ActionInterval* move = EaseOut::create(MoveTo::create(static_cast<float>(duration), target), 2);
    move->setTag(LaunchLayer::kScrollActionTag);
    return move;
}

LevelSprite* LevelSpriteContainingPoint(Ref* entry, Point p) {
    auto* button = dynamic_cast<LevelSprite*>(entry);
    if (!button) {
        log("Find Node Contain Point error! Unknow object!");
        return nullptr;
    }
    // The cheap box test comes first, so a miss never decodes a picture. q then runs from the
    // box's lower left corner, one point to a pixel.
    const Rect box = button->getBoundingBox();
    if (!box.containsPoint(p)) return nullptr;
    const Point q = p - box.origin;
    return GetPixelAlphaAtPoint(button->textureName().c_str(), q) ? button : nullptr;
}

namespace {

// The alpha channel of a decoded picture, row 0 at the top.
struct AlphaMask {
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;
};

std::unordered_map<std::string, AlphaMask>& alphaMasks() {
    // Adding entries to an unordered_map leaves references to its values valid, which lets
    // alphaMaskOf() hand them out.
    static std::unordered_map<std::string, AlphaMask> masks;
    return masks;
}
// Counts attempts, so an unreadable file counts once too.
size_t s_decodeCount = 0;

const AlphaMask& alphaMaskOf(const char* file) {
    auto& masks = alphaMasks();
    auto found = masks.find(file);
    if (found != masks.end()) return found->second;
    AlphaMask mask;
    std::vector<unsigned char> pixels;
    ++s_decodeCount;
    // A file that cannot be read is kept as an empty mask, so it is not read again.
    if (Image::decodeFileToRGBA(file, pixels, mask.width, mask.height)) {
        const size_t count = static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height);
        // resize() fills with 0, so pixels missing from a short buffer read as transparent. Alpha
        // is the fourth byte of each pixel: pixel 2 takes byte 11.
        mask.alpha.resize(count);
        for (size_t i = 0; i < count && i * 4 + 3 < pixels.size(); ++i)
            mask.alpha[i] = pixels[i * 4 + 3];
    }
    return masks.emplace(file, std::move(mask)).first->second;
}

}  // namespace

bool GetPixelAlphaAtPoint(const char* imageFile, Point q) {
    if (!imageFile || !*imageFile) return false;
    const AlphaMask& mask = alphaMaskOf(imageFile);
    // Checked before the casts, which round towards zero and would turn -0.5 into column 0.
    if (q.x < 0 || q.y < 0) return false;
    // q.y counts upwards and rows downwards. In a picture 100 high, q.y 0.5 gives row 99, the
    // last, and q.y 100 gives row 0; q.y 0 gives 100 and is turned away below.
    const int row = static_cast<int>(static_cast<float>(mask.height) - q.y);
    const int column = static_cast<int>(q.x);
    // The box's bottom and right edges fall one past the picture's last row and column.
    if (row < 0 || row >= mask.height || column < 0 || column >= mask.width) return false;
    return mask.alpha[static_cast<size_t>(row) * static_cast<size_t>(mask.width) +
                      static_cast<size_t>(column)] != 0;
}

size_t PixelAlphaDecodeCount() {
    return s_decodeCount;
}

#include "GamePlayLayer.h"

#include "ActionEase.h"
#include "ArtileryEffectLayer.h"
#include "AudioManager.h"
#include "BuyItemPopupLayer.h"
#include "CallFunc.h"
#include "DelayTime.h"
#include "Director.h"
#include "EaseBackInOut.h"
#include "ElementModelProvider.h"
#include "GameAnalytics.h"
#include "GameData.h"
#include "GameOverPopupLayer.h"
#include "GameScene.h"
#include "GameScoreLayer.h"
#include "GameToolsLayer.h"
#include "GemNode.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "HelpLayer.h"
#include "HintLayer.h"
#include "ImageHelper.h"
#include "ItemModel.h"
#include "LaserGunEffectLayer.h"
#include "LevelModel.h"
#include "LevelRecord.h"
#include "LocalizedString.h"
#include "Log.h"
#include "MoveTo.h"
#include "Player.h"
#include "Sequence.h"
#include "SettingLayer.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"
#include "SunFlowerEffectLayer.h"
#include "TextureCache.h"
#include "UserElementProvider.h"

#include <algorithm>

using namespace fe;

namespace {
constexpr unsigned kScaleCapacity = 7;
// The scale hangs this far below the top of the screen.
constexpr float kScaleTopGap = 12;
constexpr float kScaleDropSeconds = 0.2f;
constexpr float kToolboxBottom = 100;
// Overlays the player opens over a running level (help pages, booster shop).
constexpr int kOverlayZ = 10;
// The toolbox only comes once the first levels have taught the picking.
constexpr int kLastLevelWithoutTools = 3;
// From this level on a full tray offers to play on instead of losing at once.
constexpr int kFirstLevelWithPlayOn = 8;
// Levels up to this one never cost a life, so a win there has none to give back.
constexpr int kLastFreeLevel = 2;
constexpr int kCannonEid = 1;
constexpr int kLaserEid = 2;
constexpr int kShuffleEid = 3;

constexpr const char* kStoneSound = "audio/stone.wav";
constexpr const char* kGoSound = "audio/go.mp3";
constexpr const char* kWinSound = "audio/winsound.mp3";
constexpr const char* kLoseSound = "audio/losesound.mp3";
constexpr const char* kPopupSound = "audio/popup-in.wav";

void playEffect(const char* path) {
    AudioManager::sharedManager()->playEffect(path);
}

// A fresh record of the level, its one reference owned by the handle.
RefPtr<LevelRecord> newRecord(int level) {
    UserElement* element = UserElementProvider::createUserElement(level, ElementTypeLevel);
    RefPtr<LevelRecord> record(dynamic_cast<LevelRecord*>(element));
    if (element) element->release();
    return record;
}
}  // namespace

GamePlayLayer* GamePlayLayer::create() {
    auto* layer = new GamePlayLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

GamePlayLayer::GamePlayLayer() = default;
GamePlayLayer::~GamePlayLayer() = default;

bool GamePlayLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    const Size size = Director::getInstance().getVisibleSize();
    setContentSize(size);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("game/game.plist");
    frames->addSpriteFramesWithFile("game/items-plus.plist");

    const Point centre(size.width / 2, size.height / 2);
    _background = Sprite::create();
    _gemsLayer = GemsLayer::create();
    _poolLayer = GemsPoolLayer::create();
    _scoreLayer = GameScoreLayer::create();
    _toolsLayer = GameToolsLayer::create();
    _settingLayer = SettingLayer::create();
    if (!_background || !_gemsLayer || !_poolLayer || !_scoreLayer || !_toolsLayer ||
        !_settingLayer) {
        log("GamePlayLayer: the play screen's parts could not be built");
        return false;
    }
    _background->setAnchorPoint(Point(0.5f, 0.5f));
    _background->setPosition(centre);
    _background->setRotation(90);
    addChild(_background, 0);

    _gemsLayer->setIgnoreAnchorPointForPosition(false);
    _gemsLayer->setAnchorPoint(Point(0.5f, 0.5f));
    _gemsLayer->setPosition(centre);
    _gemsLayer->setGameLayer(this);
    addChild(_gemsLayer, 0);

    _poolLayer->setIgnoreAnchorPointForPosition(false);
    _poolLayer->setAnchorPoint(Point(0.5f, 1.0f));
    _poolLayer->setPosition(scaleHome());
    _poolLayer->setCapacity(kScaleCapacity);
    _poolLayer->setGameLayer(this);
    addChild(_poolLayer, 0);

    _scoreLayer->setIgnoreAnchorPointForPosition(false);
    _scoreLayer->setAnchorPoint(Point(0.0f, 1.0f));
    _scoreLayer->setPosition(Point(0, size.height));
    _scoreLayer->setGameLayer(this);
    addChild(_scoreLayer, 0);

    _toolsLayer->setIgnoreAnchorPointForPosition(false);
    _toolsLayer->setAnchorPoint(Point(1.0f, 0.0f));
    _toolsLayer->setPosition(Point(size.width, kToolboxBottom));
    _toolsLayer->setGameLayer(this);
    addChild(_toolsLayer, 0);

    // The solver's watch over each attempt: its one hint, and the word when it is lost.
    _hintLayer = HintLayer::create(_gemsLayer.get(), _poolLayer.get());
    if (_hintLayer) addChild(_hintLayer, 0);

    _settingLayer->setIgnoreAnchorPointForPosition(false);
    _settingLayer->setAnchorPoint(Point(0, 0));
    _settingLayer->setPosition(Point(0, 0));
    _settingLayer->setDelegate(this);
    _settingLayer->setVisible(false);
    _settingLayer->setNeedOtherButtons(false);
    addChild(_settingLayer, 0);

    // Built once and kept; it joins the screen only while it asks.
    auto* gameOver = new GameOverPopupLayer();
    if (gameOver->init()) {
        _gameOverPopup = gameOver;
        _gameOverPopup->setPosition(centre);
        _gameOverPopup->setTouchPriority(BasePopupLayer::kTouchPriority);
        _gameOverPopup->setGameLayer(this);
    } else {
        log("GamePlayLayer: no game-over popup; a full tray loses on every level");
    }
    gameOver->release();
    return true;
}

Point GamePlayLayer::scaleHome() const {
    const Size& size = getContentSize();
    return Point(size.width / 2, size.height - kScaleTopGap);
}

void GamePlayLayer::setLevelModel(LevelModel* level) {
    if (_level.get() == level) return;
    _level = level;
}

void GamePlayLayer::clear() {
    _poolLayer->clear();
    _gemsLayer->clear();
    _scoreLayer->clear();
    dropLeftovers();
}

void GamePlayLayer::dropLeftovers() {
    // The game scene takes the play screen off stage without stopping it, so whatever
    // the last attempt had running waits paused; none of it belongs to the next one.
    _poolLayer->stopActionByTag(kScaleDropTag);
    _poolLayer->setTransparentMode(false);
    _gemsLayer->setTransparentMode(false);
    _toolsLayer->stopActionByTag(kToolsStepTag);
    _toolsLayer->setEnable(true);
    _boosterRunning = false;
    for (const auto& child : getChildren().copy()) {
        Node* node = child.get();
        if (node == _background.get() || node == _gemsLayer.get() || node == _poolLayer.get() ||
            node == _scoreLayer.get() || node == _toolsLayer.get() || node == _settingLayer.get() ||
            node == _hintLayer.get())
            continue;
        // The game-over popup is kept for the next full tray; cleaning it up stops its
        // flight, so a choice made in the old attempt is never delivered to the new one.
        node->removeFromParent();
    }
}

void GamePlayLayer::start() {
    if (!_level) {
        log("GamePlayLayer::start: no level to play");
        return;
    }
    const std::string backgroundName =
        ImageHelper::gameBackgroundImageName(_level->backgroundType());
    if (Texture2D* texture = TextureCache::getInstance()->addImage(backgroundName)) {
        _background->setTexture(texture);
        _background->setTextureRect(Rect(Point(), texture->getContentSize()));
    }
    // The board charges the first pick against the same records a win refunds from.
    _gemsLayer->setPlayer(GameScene::currentPlayer());
    _gemsLayer->setLevelInfo(_level);
    _gemsLayer->generateGemTree();
    _scoreLayer->setTarget(_level->targetScore(0), _level->targetScore(1), _level->targetScore(2));
    _state = GamePlayLayerStateStarting;
    const Size& size = getContentSize();
    _poolLayer->setPosition(
        Point(size.width / 2, size.height + _poolLayer->getContentSize().height));
    _gemsLayer->setTouchEnabled(true);
    _gemsLayer->runStartAnimation();
    // The corner menu was left open by the exit that ended the last attempt.
    if (_settingLayer->isShow()) _settingLayer->hideMenu();
    _settingLayer->setVisible(false);
    _toolsLayer->setVisible(false);
    // The wheel on the map may have handed out boosters since the toolbox last looked.
    _toolsLayer->reloadItems();
}

void GamePlayLayer::gameReadyOver() {
    // Only the drop-in of the attempt being started leads into play.
    if (_state != GamePlayLayerStateStarting || !_level) return;
    Action* drop =
        Sequence::create(EaseBackInOut::create(MoveTo::create(kScaleDropSeconds, scaleHome())),
                         CallFunc::create(this, &GamePlayLayer::gameStartAnimationDidFinished));
    drop->setTag(kScaleDropTag);
    _poolLayer->runAction(drop);
    _settingLayer->setVisible(true);
    _settingLayer->runAppearAction();
    if (_level->eid() > kLastLevelWithoutTools) {
        _toolsLayer->setVisible(true);
        _toolsLayer->setLevelIndex(_level->eid());
    }
    playEffect(kStoneSound);
}

void GamePlayLayer::gameStartAnimationDidFinished() {
    if (_state != GamePlayLayerStateStarting) return;
    playEffect(kGoSound);
    _state = GamePlayLayerStatePlaying;
}

void GamePlayLayer::collectGemNode(GemNode* gem) {
    if (!gem) return;
    // Same place on screen, now in the scale's coordinates.
    const Point onScreen = _gemsLayer->convertToWorldSpace(gem->getPosition());
    gem->setPosition(_poolLayer->convertToNodeSpace(onScreen));
    _poolLayer->addGemNode(gem);
    // Seven places taken: nothing more may be picked, even while the gem still flies.
    if (!_poolLayer->isAvailable()) _gemsLayer->setTouchEnabled(false);
}

void GamePlayLayer::clearupGems(int score, Point position) {
    const Point onScreen = _poolLayer->convertToWorldSpace(position);
    _scoreLayer->addScoreWithParticle(score, _scoreLayer->convertToNodeSpace(onScreen));
}

void GamePlayLayer::checkGameWin() {
    if (_state != GamePlayLayerStatePlaying) return;
    if (!_gemsLayer->hasRemainGems() && !_poolLayer->hasRemainGems()) gameWin();
}

void GamePlayLayer::checkGameLose() {
    if (_state != GamePlayLayerStatePlaying || _boosterRunning || _poolLayer->isAvailable()) return;
    if (!_level || _level->eid() < kFirstLevelWithPlayOn) {
        gameLose();
        return;
    }
    if (!_gameOverPopup) {
        gameLose();
        return;
    }
    playEffect(kPopupSound);
    _gameOverPopup->showInLayer(this);
}

void GamePlayLayer::gameWin() {
    if (!_level) return;
    _state = GamePlayLayerStateWon;
    playEffect(kWinSound);
    const int level = _level->eid();
    LevelRecordInfo* records = GameScene::currentPlayer()->getLevelRecordInfo();
    RefPtr<LevelRecord> old = records ? records->getLevelRecord(level) : nullptr;
    // The board took a life at the first pick of this attempt; a first win returns it. A
    // level cleared by boosters alone had no pick, so there is nothing to give back.
    if (old && !old->isChallenged() && level > kLastFreeLevel && _gemsLayer->hasPlayed())
        GameData::getInstance()->addLifeCount(1);

    RefPtr<LevelRecord> won = newRecord(level);
    if (!won) {
        log("GamePlayLayer::gameWin: no record could be made for level %d", level);
        return;
    }
    won->setScore(_scoreLayer->currentScore());
    won->setStar(starsEarned(_scoreLayer->currentScore()));
    won->setIsChallenged(true);
    GameScene* scene = GameScene::singletonScene();
    scene->exitGame(won);
    // A replay that does not beat the stored score leaves the record as it was; a first
    // win is always kept, even one of no points (boosters alone), or the level would
    // never count as won.
    if (old && (!old->isChallenged() || old->score() < won->score())) {
        records->removeElement(old);
        records->addElement(won);
        won->save();
        scene->reloadLevel(won);
    }
}

int GamePlayLayer::starsEarned(int score) const {
    // The panel lights at most one star an arrival, so the points that end a level may
    // pass a target whose star never gets its turn; the record counts every target the
    // final score passed (equal is not enough, as on the panel).
    int passed = 0;
    for (int i = 0; i < 3; ++i) passed += score > _level->targetScore(i);
    return std::max(passed, _scoreLayer->currentTarget());
}

void GamePlayLayer::gameLose() {
    endInFailure("game_fail_des");
}

void GamePlayLayer::giveup() {
    gameLose();
}

void GamePlayLayer::btnExitSelected() {
    endInFailure("game_fail_quit_des");
}

void GamePlayLayer::endInFailure(const char* descriptionKey) {
    if (!_level) return;
    _state = GamePlayLayerStateLost;
    playEffect(kLoseSound);
    RefPtr<LevelRecord> lost = newRecord(_level->eid());
    if (!lost) {
        log("GamePlayLayer: no record could be made for level %d", _level->eid());
        return;
    }
    lost->setScore(_scoreLayer->currentScore());
    lost->setStar(0);
    lost->setIsChallenged(false);
    lost->setDescription(LocalizedString(descriptionKey, ""));
    GameScene::singletonScene()->exitGame(lost);
}

void GamePlayLayer::btnHelpSelected() {
    _settingLayer->hideMenu();
    // The level goes on beneath the pages, which take every touch while they are up.
    HelpLayer* help = HelpLayer::create();
    if (!help) return;
    help->appear();
    addChild(help, kOverlayZ);
}

void GamePlayLayer::useItem(ItemModel* item) {
    if (!item) return;
    GameAnalytics::onItemUse(item->name(), 1);
    // However long the effect takes, the next triple continues the combo.
    _poolLayer->setLastClearTime(GemsPoolLayer::kComboMarker);
    _poolLayer->setComboCount(_poolLayer->getComboCount() + 1);
    _itemInUse = item;
    _boosterRunning = true;
    _toolsLayer->setEnable(false);
    _gemsLayer->setTouchEnabled(false);
    // The effect starts on the next frame, once the toolbox has let go of the touch.
    nextFrame(&GamePlayLayer::hideToosDidFinished);
    GameScene::currentPlayer()->getResourceInfo()->addResource(item->eid(), -1);
}

void GamePlayLayer::nextFrame(void (GamePlayLayer::*step)()) {
    Action* next = Sequence::create(DelayTime::create(0), CallFunc::create(this, step));
    next->setTag(kToolsStepTag);
    _toolsLayer->runAction(next);
}

void GamePlayLayer::hideToosDidFinished() {
    ToolEffectLayer* effect = nullptr;
    switch (_itemInUse ? _itemInUse->eid() : 0) {
        case kCannonEid:
            effect = ArtileryEffectLayer::create();
            break;
        case kLaserEid:
            effect = LaserGunEffectLayer::create();
            break;
        case kShuffleEid:
            effect = SunFlowerEffectLayer::create();
            break;
        default:
            break;
    }
    if (effect) {
        effect->setGameLayer(this);
        effect->setCallback(this, &GamePlayLayer::toolEffectDidFinished);
        addChild(effect, 0);
        effect->start();
    } else {
        _boosterRunning = false;
    }
    _toolsLayer->reloadItems();
}

void GamePlayLayer::transparentGems() {
    _poolLayer->setTransparentMode(true);
    _gemsLayer->setTransparentMode(true);
}

void GamePlayLayer::toolEffectDidFinished() {
    _poolLayer->setTransparentMode(false);
    _gemsLayer->setTransparentMode(false);
    nextFrame(&GamePlayLayer::reshowToolsLayer);
}

void GamePlayLayer::reshowToolsLayer() {
    _boosterRunning = false;
    // A booster that left the tray full leaves the board shut as the full tray did.
    if (_poolLayer->isAvailable()) _gemsLayer->setTouchEnabled(true);
    _toolsLayer->setEnable(true);
    checkGameWin();
    // The gem that filled the tray may have landed while the effect ran.
    if (_poolLayer->settledGems().size() >= _poolLayer->capacity()) checkGameLose();
}

void GamePlayLayer::showToolbox() {}

void GamePlayLayer::buyItem(ItemModel* item) {
    BuyItemPopupLayer* offer = BuyItemPopupLayer::create();
    if (!offer) return;
    const Size& size = getContentSize();
    offer->setPosition(Point(size.width / 2, size.height / 2));
    offer->setItem(item);
    offer->setGameLayer(this);
    addChild(offer, kOverlayZ);
    offer->appear();
}

void GamePlayLayer::reloadItem(ItemModel* item) {
    _toolsLayer->reloadItem(item);
}

void GamePlayLayer::playon() {
    auto* laser = static_cast<ItemModel*>(
        ElementModelProvider::createElementMode(kLaserEid, ElementTypeItem));
    if (!laser) return;
    useItem(laser);
    laser->release();
    GameAnalytics::onItemUse("playon", 1);
}

void GamePlayLayer::keyBackClicked() {
    // The back key does nothing while a level runs.
    Layer::keyBackClicked();
}

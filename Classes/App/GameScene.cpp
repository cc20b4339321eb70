/*
 * Swaps the level map and the play screen as children of one layer that lives as long as the
 * process. Both screens are built on first request and kept by reference, so taking one off the
 * layer does not destroy it. enterGame() replaces the map with the play screen and reports the
 * start of the mission. exitGame() brings the map back with the result, then reports the outcome
 * and raises the highest level reached.
 */
#include "GameScene.h"

#include "AppDelegate.h"
#include "AudioManager.h"
#include "Director.h"
#include "ElementModelProvider.h"
#include "GameAnalytics.h"
#include "GameData.h"
#include "GamePlayLayer.h"
#include "HostBridge.h"
#include "ItemModel.h"
#include "LaunchLayer.h"
#include "LeadingInteger.h"
#include "LevelModel.h"
#include "LevelRecord.h"
#include "Log.h"
#include "ProtocolAnalytics.h"
#include "Scene.h"

#include <cstdio>

using namespace fe;

namespace {
GameScene* s_singleton = nullptr;  // one reference, held for the process

constexpr const char* kMapMusic = "audio/launch-bgm.mp3";
constexpr const char* kPlayMusic = "audio/game-bgm.mp3";
constexpr int kLifeItemEid = 11;
// Interstitials only come once the player is past the first levels.
constexpr int kAdvertFromMaxLevel = 5;

// Pads to at least three digits: 7 gives "level007" and 1234 gives "level1234".
std::string missionName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%03d", level);
    return name;
}
}  // namespace

Scene* GameScene::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    scene->addChild(singletonScene());
    return scene;
}

// The pointer is stored before init() runs, so a call made from inside init() gets this same layer
// and does not build a second one. A failed init() is logged and the layer is still returned.
GameScene* GameScene::singletonScene() {
    if (!s_singleton) {
        s_singleton = new GameScene();
        if (!s_singleton->init()) fe::log("GameScene: the layer could not be initialised");
        s_singleton->setContentSize(Director::getInstance().getWinSize());
    }
    return s_singleton;
}

Player* GameScene::currentPlayer() {
    return singletonScene()->player();
}

void GameScene::purgeSingleton() {
    if (!s_singleton) return;
    // Cleared before the teardown, so code that asks for the singleton meanwhile does not get the
    // one being dropped.
    GameScene* old = std::exchange(s_singleton, nullptr);
    old->removeFromParent();
    if (old->_launchLayer) old->_launchLayer->removeFromParent();
    if (old->_gameLayer) old->_gameLayer->removeFromParent();
    old->release();
}

// Defined here because the header only forward-declares the two screen classes that the handles
// release.
GameScene::~GameScene() = default;

void GameScene::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    layout();
}

Player* GameScene::player() {
    if (!_player) {
        _player = new Player();
        _player->release();  // the handle keeps the one reference
        // Called for their loading, with the results dropped. The handle is already set, so code
        // that asks for the player during the loading gets this object.
        _player->getLevelRecordInfo();
        _player->getResourceInfo();
    }
    return _player.get();
}

// A failed build leaves the handle empty, so the next call tries again; callers have to check for
// nullptr.
LaunchLayer* GameScene::launchLayer() {
    if (!_launchLayer) {
        _launchLayer = LaunchLayer::create();
        if (!_launchLayer) {
            fe::log("GameScene: the level map could not be built");
            return nullptr;
        }
        // Matches layout(), which places the map's bottom centre at the middle of the lower edge:
        // at x 320 on a layer 640 wide.
        _launchLayer->setAnchorPoint(Point(0.5f, 0.0f));
        _launchLayer->setIgnoreAnchorPointForPosition(false);
        layout();
    }
    return _launchLayer.get();
}

GamePlayLayer* GameScene::gameLayer() {
    if (!_gameLayer) {
        _gameLayer = GamePlayLayer::create();
        if (!_gameLayer) {
            fe::log("GameScene: the play screen could not be built");
            return nullptr;
        }
        _gameLayer->setAnchorPoint(Point(0.5f, 0.5f));
        _gameLayer->setIgnoreAnchorPointForPosition(false);
        layout();
    }
    return _gameLayer.get();
}

void GameScene::layout() {
    const Size& size = getContentSize();
    if (_launchLayer) _launchLayer->setPosition(Point(size.width / 2, 0));
    if (_gameLayer) _gameLayer->setPosition(Point(size.width / 2, size.height / 2));
}

void GameScene::start() {
    if (LaunchLayer* map = launchLayer()) addChild(map, 0);
    AudioManager::sharedManager()->playBGM(kMapMusic);
}

// Also serves a call made while the play screen is already showing: the parent checks then skip
// both the removal and the second addChild.
void GameScene::enterGame(LevelModel* level) {
    if (!level) {
        fe::log("GameScene::enterGame: no level");
        return;
    }
    // Detached without cleanup: the map's scroll, timers and animations wait for its return.
    if (_launchLayer && _launchLayer->getParent() == this) removeChild(_launchLayer, false);
    GamePlayLayer* play = gameLayer();
    if (!play) return;
    if (play->getParent() != this) addChild(play, 0);
    // The play screen is reused from level to level, so what the last one left is cleared before
    // the new model goes in and play starts.
    play->clear();
    play->setLevelModel(level);
    play->start();
    AudioManager* audio = AudioManager::sharedManager();
    audio->preloadBGM(kPlayMusic);
    audio->playBGM(kPlayMusic);
    GameAnalytics::onMissionBegin(missionName(level->eid()));
    GameData::getInstance()->setCurrentLevel(level->eid());
}

// Expects the record of the level just ended. Without one nothing changes: the screen stays and
// the play count does not rise.
void GameScene::exitGame(LevelRecord* record) {
    if (!record) {
        fe::log("GameScene::exitGame: no record");
        return;
    }
    GameData* data = GameData::getInstance();
    ProtocolAnalytics* analytics = AppDelegate::usageAnalytics();

    std::string freqText = analytics ? analytics->getOnlineParam("ad_cp_freq") : std::string();
    if (!freqText.empty()) {
        int freq = leadingInteger(freqText);
        // With a frequency of 3, play counts 2, 5 and 8 ask for an advert, that is the third,
        // sixth and ninth finished level. Testing for a positive frequency first also keeps the
        // remainder from dividing by zero. The highest level is read before this result can raise
        // it, so a first win at level 6 does not count yet.
        if (freq > 0 && data->getMaxLevel() > kAdvertFromMaxLevel && _playCount % freq == freq - 1)
            HostBridge::getInstance().sendMessage("showScreenAd");
    }
    ++_playCount;

    if (_gameLayer && _gameLayer->getParent() == this) removeChild(_gameLayer, false);
    LaunchLayer* map = launchLayer();
    // The result popup opens only when the map really comes back; if it was already showing, it is
    // left as it is.
    if (map && map->getParent() != this) {
        addChild(map, 0);
        map->popupLevelRecord(record);
    }
    AudioManager::sharedManager()->playBGM(kMapMusic);

    int level = record->eid();
    if (!record->isChallenged()) {
        // A failed level is reported as one life item used. The model is created just for its
        // name, and this function owns it and must release it.
        auto* life = static_cast<ItemModel*>(
            ElementModelProvider::createElementMode(kLifeItemEid, ElementTypeItem));
        if (life) {
            GameAnalytics::onItemUse(life->name(), 1);
            life->release();
        }
        GameAnalytics::onMissionFailed(missionName(level), "fail");
    } else {
        GameAnalytics::onMissionCompleted(missionName(level));
        // Raised, never lowered: winning level 3 again with a highest level of 9 keeps 9.
        if (data->getMaxLevel() < level) data->setMaxLevel(level);
    }

    if (analytics) {
        char eventId[48];
        std::snprintf(eventId, sizeof eventId, "game_finish_score_%d", level);
        ProtocolAnalytics::EventParams params{
            {"__ct__", std::to_string(record->score())},
            {"success", record->isChallenged() ? "true" : "false"},
            {"star", std::to_string(record->star())},
        };
        analytics->logEvent(eventId, &params);
    }
}

void GameScene::reloadLevel(LevelRecord* record) {
    // Builds the map if there is none yet, even while the play screen is showing.
    if (LaunchLayer* map = launchLayer()) map->reloadLevel(record);
}

void GameScene::share(const char* text) {
    HostBridge::getInstance().sendMessage(
        "startShare", {{"to_be_called", "onShared"}, {"content", text ? text : ""}});
}

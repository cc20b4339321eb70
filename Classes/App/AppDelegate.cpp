/*
 * Runs the launch and the moves to and from the background. The launch starts both analytics kits,
 * then sets up the display, and builds the first scene last, so that scene is laid out with the
 * design size and resource folders already in place. The factory, the start level and the
 * usage-analytics flag are shared by the whole process, and the first two have an effect only if
 * set before the launch reads them. Going to the background and coming back mirror each other:
 * animation, sound and the analytics session stop in one and resume in the other.
 */
#include "AppDelegate.h"

#include "AudioEngine.h"
#include "Config.h"
#include "DeploymentSettings.h"
#include "DeviceLanguage.h"
#include "Director.h"
#include "GameAnalytics.h"
#include "GameData.h"
#include "GameScene.h"
#include "HostBridge.h"
#include "LevelModel.h"
#include "LevelRecord.h"
#include "Log.h"
#include "Player.h"
#include "PluginManager.h"
#include "ProtocolAnalytics.h"
#include "Scene.h"

#include <algorithm>

using namespace fe;

namespace {
// An empty function means that the launch opens the game scene itself.
AppDelegate::SceneFactory s_firstScene;
// Written by the launch alone. While it is false, usageAnalytics() answers nullptr without asking
// for the plug-in.
bool s_usageAnalyticsStarted = false;
int s_startLevel = 0;
}  // namespace

void AppDelegate::setFirstSceneFactory(SceneFactory factory) {
    s_firstScene = std::move(factory);
}

void AppDelegate::setStartLevel(int level) {
    s_startLevel = level;
}

int AppDelegate::startLevel() {
    return s_startLevel;
}

ProtocolAnalytics* AppDelegate::usageAnalytics() {
    // Looked up, never kept: the plug-in module may unload the object, or load a new one
    // in its place, and a kept pointer would outlive it.
    PluginManager* plugins = PluginManager::getInstance();
    // Both checks come before the load call, so this lookup does not bring back a plug-in that
    // failed at launch or was unloaded since.
    if (!s_usageAnalyticsStarted || !plugins->isLoaded(kUsageAnalyticsPlugin)) return nullptr;
    return plugins->loadAnalyticsPlugin(kUsageAnalyticsPlugin);
}

std::string AppDelegate::usageAnalyticsKey() {
    return DeploymentSettings::getInstance().get("analytics_app_key");
}

// With 3 lives, 2 are missing and the delay is two periods. A stored -4 counts as 0 lives and
// gives five periods, and 9 counts as 5 and gives 0.
int AppDelegate::reminderDelaySeconds(int lifeCount) {
    // A garbled store may hold any number; what is missing is 0 to 5 lives.
    int missing =
        GameData::kMaxRegeneratedLives - std::clamp(lifeCount, 0, GameData::kMaxRegeneratedLives);
    return missing * GameData::kLifeRegenerationSeconds;
}

bool AppDelegate::applicationDidFinishLaunching() {
    startUsageAnalytics();
    startGameAnalytics();

    Director& director = Director::getInstance();
    Config::config(director);

    int maxLevel = GameData::getInstance()->getMaxLevel();
    log("maxLevel: %d", maxLevel);
    GameAnalytics::setLevel(maxLevel);

    runFirstScene();
    return true;
}

void AppDelegate::startUsageAnalytics() {
    ProtocolAnalytics* analytics =
        PluginManager::getInstance()->loadAnalyticsPlugin(kUsageAnalyticsPlugin);
    // Set on failure too, so a launch without the plug-in leaves the later session calls switched
    // off.
    s_usageAnalyticsStarted = analytics != nullptr;
    if (!analytics) return;
    analytics->setDebugMode(false);
    analytics->startSession(usageAnalyticsKey());
    analytics->setCaptureUncaughtException(true);
    analytics->setSessionContinueMillis(kSessionContinueMillis);
    log("SDK version : %s", analytics->getSDKVersion().c_str());
    analytics->callFuncWithParam("updateOnlineConfig");
    analytics->callFuncWithParam("setReportLocation", {PluginParam(true)});
    analytics->callFuncWithParam("logPageView");
}

void AppDelegate::startGameAnalytics() {
    GameAnalytics::onStart(DeploymentSettings::getInstance().get("game_analytics_app_id"),
                           kGameAnalyticsChannel);
    GameAnalytics::setAccount(GameAnalytics::getDeviceId());
    GameAnalytics::setAccountType(GameAnalytics::kAccountTypeAnonymous);
    // The two-letter code of the language the engine settled on.
    GameAnalytics::setGameServer(currentLanguage() == LanguageType::Chinese ? "zh" : "en");
}

// The order matters: start() puts the map on the scene, and enterGame() then takes it off again in
// favour of the play screen. The other way round, the map would be added on top of the level.
Scene* AppDelegate::openGameScene() {
    Scene* scene = GameScene::scene();
    if (!scene) return nullptr;
    GameScene* game = GameScene::singletonScene();
    game->start();
    if (s_startLevel > 0) {
        // The level's own model, as the level popup's Play hands it over.
        LevelRecord* record =
            GameScene::currentPlayer()->getLevelRecordInfo()->getLevelRecord(s_startLevel);
        if (LevelModel* level = record ? record->levelModel() : nullptr)
            game->enterGame(level);
        else
            log("AppDelegate: level %d is not in the level list; the map opens", s_startLevel);
    }
    return scene;
}

// A factory replaces openGameScene() entirely, so the start level is then not entered.
void AppDelegate::runFirstScene() {
    Scene* scene = s_firstScene ? s_firstScene() : openGameScene();
    if (!scene) {
        log("AppDelegate: no first scene was built; an empty one runs");
        scene = Scene::create();
    }
    Director::getInstance().runWithScene(scene);
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
    AudioEngine& audio = AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    if (ProtocolAnalytics* analytics = usageAnalytics()) analytics->stopSession();

    GameData* data = GameData::getInstance();
    int lives = data->getLifeCount();
    // Needs at least one missing life and the player's notification switch on; with all lives
    // present there is nothing to wait for.
    if (lives <= GameData::kMaxRegeneratedLives - 1 && data->isNotify()) {
        // Counted from now: the part of the current period already run is not taken off,
        // so the reminder never comes before the lives are full.
        int delay = reminderDelaySeconds(lives);
        log("delaySeconds: %d", delay);
        HostBridge::getInstance().sendMessage("startAlarm",
                                              {{"delaySeconds", std::to_string(delay)}});
    }
}

void AppDelegate::applicationWillEnterForeground() {
    if (ProtocolAnalytics* analytics = usageAnalytics())
        analytics->startSession(usageAnalyticsKey());
    Director::getInstance().startAnimation();
    AudioEngine& audio = AudioEngine::getInstance();
    // Music stays paused when the player has switched it off; effects are resumed without looking
    // at that switch.
    if (GameData::getInstance()->isMusicOn()) audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
}

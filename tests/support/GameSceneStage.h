#pragma once
// Shared by the game-scene and play-screen tests: the game launched as the program
// launches it (analytics kits, display, the game scene with the map), on the shipped
// levels and pictures, a fresh settings store, silent audio that notes what played, a
// seeded random source and a stopped clock; what the kits and the host were told is read
// back from the engine's events.
#include "AnimationCache.h"
#include "AppDelegate.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "Director.h"
#include "EventRecorder.h"
#include "FileUtils.h"
#include "GameDataHelper.h"
#include "GameDataTestSupport.h"
#include "GamePlayLayer.h"
#include "GameScene.h"
#include "LaunchLayer.h"
#include "LevelModel.h"
#include "LevelRecord.h"
#include "Player.h"
#include "Random.h"
#include "ScopedTempDir.h"
#include "SilentAudioBackend.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fe::test {

class GameSceneStage : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::getInstance().setBackend(std::make_unique<MemorySettingsBackend>());
        DataDirectory::set(_dataDir.path());
        auto* files = FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({"res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        seedRandom(20261222);
        Clock::set(1'700'000'000);
        Director& director = Director::getInstance();
        director.reset();
        director.setFrameSize(640, 1136);
        auto backend = std::make_unique<SilentAudioBackend>();
        audio = backend.get();
        AudioEngine::getInstance().setBackend(std::move(backend));
        _sink = EventRecorder::addSink([this](const nlohmann::json& e) { events.push_back(e); });
    }
    void TearDown() override {
        EventRecorder::removeSink(_sink);
        GameScene::purgeSingleton();
        AppDelegate::setStartLevel(0);
        Director& director = Director::getInstance();
        director.reset();
        director.setFrameSize(640, 1136);
        director.setDesignResolutionSize(640, 1136);
        AutoreleasePool::current().drain();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        TextureCache::getInstance()->removeAllTextures();
        AudioEngine::getInstance().setBackend(nullptr);
        auto* files = FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        GameDataHelper::defaultHelper()->purgeLevelList();
        DeploymentSettings::getInstance().reset();
        UserDefault::getInstance().setBackend(std::make_unique<MemorySettingsBackend>());
        DataDirectory::set("");
        useSystemRandom();
        Clock::useSystem();
    }

    // The launch as the program runs it; the game scene opens on the map.
    void launch() {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        step(1.0 / 60);
    }
    // The usage-analytics kit's online parameter, as the deployment would set it.
    static void setOnlineParam(const std::string& name, const std::string& value) {
        std::vector<std::string> args = {"--set", "online_params." + name + "=" + value};
        DeploymentSettings& settings = DeploymentSettings::getInstance();
        settings.parseCommandLine(args);
        settings.load(std::string(FE_SOURCE_DIR) + "/Resources/" +
                      DeploymentSettings::kShippedFile);
    }

    static void step(double seconds) { Director::getInstance().step(seconds); }
    static GameScene* game() { return GameScene::singletonScene(); }
    static GamePlayLayer* play() { return game()->gameLayer(); }
    static Player* player() { return GameScene::currentPlayer(); }
    static LevelRecord* record(int level) {
        return player()->getLevelRecordInfo()->getLevelRecord(level);
    }
    // Starts a level as the level popup's Play does.
    static void enter(int level) {
        LevelRecord* r = record(level);
        ASSERT_NE(r, nullptr) << "level " << level;
        game()->enterGame(r->levelModel());
    }
    static TouchDispatcher& touches() { return *Director::getInstance().getTouchDispatcher(); }
    static void tap(Point p) {
        touches().handleTouchBegan(1, p);
        touches().handleTouchEnded(1, p);
    }

    // Analytics calls of one kit ("usage" or "game"), each as its call and arguments.
    std::vector<nlohmann::json> analytics(const std::string& kit) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["type"] == "analytics" && e["kit"] == kit) out.push_back(e);
        return out;
    }
    std::vector<std::string> analyticsCalls(const std::string& kit) const {
        std::vector<std::string> out;
        for (auto& e : analytics(kit)) out.push_back(e["call"]);
        return out;
    }
    std::vector<std::string> hostMessages() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["type"] == "host_message") out.push_back(e["name"]);
        return out;
    }
    // The effects played since the last call, by path.
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        for (const auto& e : audio->events())
            if (e.op == "playEffect") out.push_back(e.path);
        audio->clearEvents();
        return out;
    }
    void forgetWhatHappened() {
        events.clear();
        audio->clearEvents();
    }

    std::vector<nlohmann::json> events;
    SilentAudioBackend* audio = nullptr;  // owned by the audio engine

private:
    ScopedTempDir _dataDir;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    int _sink = 0;
};

}  // namespace fe::test

#pragma once
// Shared by the level map tests: the game's shipped pictures and level list (or a short
// list from fixtures/map_short), a fresh settings store, silent audio that notes what
// played, a host bridge that notes its messages, and the map on stage in virtual time,
// placed the way the game scene places it.
#include "AnimationCache.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "CapturedLog.h"
#include "Clock.h"
#include "DeviceLanguage.h"
#include "Director.h"
#include "FileUtils.h"
#include "GameData.h"
#include "GameDataHelper.h"
#include "GameDataTestSupport.h"
#include "GameScene.h"
#include "HostBridge.h"
#include "LaunchLayer.h"
#include "LevelRecordInfo.h"
#include "Player.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "SilentAudioBackend.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace maptest {

constexpr float kW = 640, kH = 1136;

class MapStage : public fe::test::GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({"res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        audio = backend.get();
        fe::AudioEngine::getInstance().setBackend(std::move(backend));
        fe::HostBridge::getInstance().setTransport(
            [this](const std::string& name, const fe::HostBridge::Params&) {
                hostMessages.push_back(name);
            });
        fe::Director& d = fe::Director::getInstance();
        d.reset();
        d.setFrameSize(kW, kH);
        d.setDesignResolutionSize(kW, kH);
        scene = fe::Scene::create();
        d.runWithScene(scene);
        GameScene::purgeSingleton();
    }
    void TearDown() override {
        map = nullptr;
        GameScene::purgeSingleton();
        fe::Director::getInstance().reset();
        fe::AutoreleasePool::current().drain();
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        fe::TextureCache::getInstance()->removeAllTextures();
        fe::AnimationCache::getInstance()->removeAllAnimations();
        fe::AudioEngine::getInstance().setBackend(nullptr);
        fe::HostBridge::getInstance().setTransport(nullptr);
        fe::setLanguageOverride("");
        GameDataTest::TearDown();
    }

    // The short level list of the fixtures in place of the shipped one.
    void useShortLevelList() {
        fe::FileUtils::getInstance()->setSearchPaths(
            {std::string(FE_TEST_DIR) + "/fixtures/map_short", "res/g", "res"});
        GameDataHelper::defaultHelper()->purgeLevelList();
    }

    static Player* player() { return GameScene::currentPlayer(); }
    static LevelRecord* record(int level) {
        return dynamic_cast<LevelRecord*>(player()->getLevelRecordInfo()->getElement(level));
    }
    // Levels 1 to n won with the given stars, as a player who got that far would have them.
    static void winLevels(int n, int stars = 3) {
        for (int level = 1; level <= n; ++level) {
            record(level)->setIsChallenged(true);
            record(level)->setStar(stars);
            record(level)->setScore(1000);
        }
    }

    // Builds the map, puts it on stage and lets the opening scroll finish.
    void openMap() {
        map = LaunchLayer::create();
        ASSERT_TRUE(map);
        map->setIgnoreAnchorPointForPosition(false);
        map->setAnchorPoint(fe::Point(0.5f, 0));
        map->setPosition(fe::Point(kW / 2, 0));
        scene->addChild(map.get());
        frame();
    }

    static void frame(double seconds = 1 / 60.0) {
        fe::Director::getInstance().stepFrame(static_cast<float>(seconds));
    }
    static void run(double seconds) { fe::Director::getInstance().step(seconds); }

    static fe::TouchDispatcher& touches() {
        return *fe::Director::getInstance().getTouchDispatcher();
    }
    static void press(fe::Point p) { touches().handleTouchBegan(1, p); }
    static void move(fe::Point p) { touches().handleTouchMoved(1, p); }
    static void release(fe::Point p) { touches().handleTouchEnded(1, p); }
    static void tap(fe::Point p) {
        press(p);
        release(p);
    }
    // A finger put down at `from` and moved by `step` each frame, `steps` times, not lifted.
    static fe::Point drag(fe::Point from, fe::Point step, int steps) {
        press(from);
        fe::Point at = from;
        for (int i = 0; i < steps; ++i) {
            at = at + step;
            move(at);
            frame();
        }
        return at;
    }

    // Where a point of a button's own space lies on the screen.
    static fe::Point onScreen(const fe::Node* node, fe::Point local) {
        return node->convertToWorldSpace(local);
    }
    static fe::Point centreOf(const fe::Node* node) {
        const fe::Size s = node->getContentSize();
        return onScreen(node, fe::Point(s.width / 2, s.height / 2));
    }
    // A point of the map with no button under it, half-way up the screen.
    fe::Point emptySpot() const {
        for (float x = 20; x < kW; x += 20) {
            const fe::Point p(x, kH / 2);
            if (!FindLevelSpritesContainPoint(map->contentLayer()->convertToNodeSpace(p),
                                              map->levelSprites()))
                return p;
        }
        ADD_FAILURE() << "no empty spot on the map";
        return fe::Point();
    }
    // The content layer's offset as its position says.
    float contentY() const { return map->contentLayer()->getPositionY(); }

    size_t played(const std::string& path) const {
        size_t n = 0;
        for (const auto& e : audio->events()) n += e.op == "playEffect" && e.path == path;
        return n;
    }

    // Every level model logs its look-up of the level list: kept off the test's output.
    CapturedLog log;
    fe::Scene* scene = nullptr;
    fe::RefPtr<LaunchLayer> map;
    fe::SilentAudioBackend* audio = nullptr;
    std::vector<std::string> hostMessages;
};

}  // namespace maptest

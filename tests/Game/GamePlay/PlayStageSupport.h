#pragma once
// Shared by the scale and score-panel tests: a running scene on a fresh director with the
// game's own artwork, virtual time on a set clock, a seeded random source, silent audio
// that remembers what played, and an owner that records what it was told.
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "Director.h"
#include "FileUtils.h"
#include "IGamePlayLayer.h"
#include "Random.h"
#include "Scene.h"
#include "SilentAudioBackend.h"
#include "SpriteFrameCache.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace playtest {

struct Cleared {
    int score;
    fe::Point position;
};

class RecordingGameLayer : public IGamePlayLayer {
public:
    void gameReadyOver() override {}
    void collectGemNode(GemNode*) override {}
    void clearupGems(int score, fe::Point position) override {
        cleared.push_back({score, position});
    }
    void checkGameWin() override { ++winChecks; }
    void checkGameLose() override {
        ++loseChecks;
        if (onLose) onLose();
    }
    void showToolbox() override {}
    void useItem(ItemModel*) override {}
    void buyItem(ItemModel*) override {}
    void reloadItem(ItemModel*) override {}
    void playon() override {}
    void giveup() override {}

    std::vector<Cleared> cleared;
    int winChecks = 0;
    int loseChecks = 0;
    std::function<void()> onLose;
};

class PlayStage : public ::testing::Test {
protected:
    static constexpr double kStartClock = 1'700'000'000.0;

    void SetUp() override {
        auto* files = fe::FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({"res"});
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/game.plist");
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        audio = backend.get();
        fe::AudioEngine::getInstance().setBackend(std::move(backend));
        fe::Clock::set(kStartClock);
        fe::seedRandom(20261222);
        fe::Director& d = fe::Director::getInstance();
        d.reset();
        scene = fe::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        fe::Director::getInstance().reset();
        fe::AutoreleasePool::current().drain();
        fe::AudioEngine::getInstance().setBackend(nullptr);
        fe::Clock::useSystem();
        fe::useSystemRandom();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
    }

    // Virtual time: whole frames of 1/60 s; the set clock moves with them.
    static void step(double seconds) { fe::Director::getInstance().step(seconds); }

    // The effects played since the last call, by path.
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> paths;
        for (const auto& e : audio->events())
            if (e.op == "playEffect") paths.push_back(e.path);
        audio->clearEvents();
        return paths;
    }

    fe::Scene* scene = nullptr;
    fe::SilentAudioBackend* audio = nullptr;
    RecordingGameLayer owner;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

}  // namespace playtest

#pragma once
// Shared by the board tests that need the engine: a fresh director with a running scene,
// the game's own pictures and sounds, a seeded random source and a stopped clock.
#include "AnimationCache.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "Director.h"
#include "FileUtils.h"
#include "Random.h"
#include "Scene.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gemtest {

class BoardStage : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = fe::FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({"res/g", "res"});
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        fe::AnimationCache::getInstance()->removeAllAnimations();
        fe::seedRandom(20261222);
        fe::Clock::set(1'700'000'000);
        fe::Director& d = fe::Director::getInstance();
        d.reset();
        d.setFrameSize(640, 1136);
        d.setDesignResolutionSize(640, 1136);
        scene = fe::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        fe::Director::getInstance().reset();
        fe::AutoreleasePool::current().drain();
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        fe::AnimationCache::getInstance()->removeAllAnimations();
        fe::TextureCache::getInstance()->removeAllTextures();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        fe::useSystemRandom();
        fe::Clock::useSystem();
    }

    // Runs `seconds` of virtual time in frames of 1/60 s.
    void run(double seconds) { fe::Director::getInstance().step(seconds); }

    fe::Scene* scene = nullptr;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

}  // namespace gemtest

#pragma once
// Shared by the widget tests: a running scene on the game's own pictures with the popup
// and text atlases loaded, a settings store in memory, silent audio that notes what
// played, and a stopped clock that the director's virtual frames move.
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "Clock.h"
#include "Director.h"
#include "FileUtils.h"
#include "Menu.h"
#include "RecordingRenderer.h"
#include "Scene.h"
#include "SilentAudioBackend.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace widgettest {

class WidgetStage : public ::testing::Test {
protected:
    void SetUp() override {
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        auto* files = fe::FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({"res/g", "res"});
        auto* frames = fe::SpriteFrameCache::getInstance();
        frames->removeSpriteFrames();
        frames->addSpriteFramesWithFile("popup/popup.plist");
        frames->addSpriteFramesWithFile("text-en.plist");
        auto backend = std::make_unique<fe::SilentAudioBackend>();
        audio = backend.get();
        fe::AudioEngine::getInstance().setBackend(std::move(backend));
        fe::Clock::set(1'700'000'000);
        fe::Director& d = fe::Director::getInstance();
        d.reset();
        d.setFrameSize(640, 1136);
        d.setDesignResolutionSize(640, 1136);
        scene = fe::Scene::create();
        d.runWithScene(scene);
        menu = fe::Menu::create();
        scene->addChild(menu);
    }
    void TearDown() override {
        fe::Director::getInstance().reset();
        fe::AutoreleasePool::current().drain();
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        fe::TextureCache::getInstance()->removeAllTextures();
        fe::AudioEngine::getInstance().setBackend(nullptr);
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        fe::Clock::useSystem();
    }

    // Runs virtual time in frames of 1/60 s.
    static void run(double seconds) { fe::Director::getInstance().step(seconds); }
    // One frame of any length (the wall clock moves with it).
    static void frame(double seconds) {
        fe::Director::getInstance().stepFrame(static_cast<float>(seconds));
    }

    // A finger down on a world point, and lifted there.
    static void press(fe::Point p) { touches().handleTouchBegan(1, p); }
    static void lift(fe::Point p) { touches().handleTouchEnded(1, p); }
    static fe::TouchDispatcher& touches() {
        return *fe::Director::getInstance().getTouchDispatcher();
    }
    // Where a node's centre lies on the screen.
    static fe::Point centreOf(const fe::Node* node) {
        const fe::Size s = node->getContentSize();
        return node->convertToWorldSpace(fe::Point(s.width / 2, s.height / 2));
    }
    static const fe::RecordingRenderer& recording() {
        return *static_cast<fe::RecordingRenderer*>(fe::Director::getInstance().getRenderer());
    }

    size_t played(const std::string& path) const {
        size_t n = 0;
        for (const auto& e : audio->events()) n += e.op == "playEffect" && e.path == path;
        return n;
    }

    fe::Scene* scene = nullptr;
    fe::Menu* menu = nullptr;
    fe::SilentAudioBackend* audio = nullptr;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

}  // namespace widgettest

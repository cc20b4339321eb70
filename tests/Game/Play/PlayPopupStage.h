#pragma once
// Shared by the play popups' tests: the game launched headless on its own pictures, in
// English, on an empty store and a fresh data folder, with silent audio and a stopped
// clock; host messages collected; and a play screen stand-in that notes what the popups
// tell it and opens the booster offer as the play screen does.
#include "AnalyticsUmeng.h"
#include "AppDelegate.h"
#include "AudioEngine.h"
#include "AutoreleasePool.h"
#include "BuyItemPopupLayer.h"
#include "Clock.h"
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "DeviceLanguage.h"
#include "Director.h"
#include "ElementModelProvider.h"
#include "EventRecorder.h"
#include "FileUtils.h"
#include "GameDataHelper.h"
#include "GameDataTestSupport.h"
#include "GameScene.h"
#include "IGamePlayLayer.h"
#include "ItemModel.h"
#include "LocalizedString.h"
#include "MenuItem.h"
#include "PluginManager.h"
#include "RefPtr.h"
#include "Scene.h"
#include "ScopedTempDir.h"
#include "SilentAudioBackend.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "TouchDispatcher.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace popuptest {

// A fresh item model; its one reference adopted.
inline fe::RefPtr<ItemModel> makeItem(int eid) {
    return fe::test::createModel<ItemModel>(eid, ElementTypeItem);
}

// Stands in for the play screen: notes every call by name, and on buyItem opens the
// booster offer above everything on `host`, the way the play screen does.
class RecordingGameLayer : public IGamePlayLayer {
public:
    void gameReadyOver() override { calls.push_back("gameReadyOver"); }
    void collectGemNode(GemNode*) override { calls.push_back("collectGemNode"); }
    void clearupGems(int, fe::Point) override { calls.push_back("clearupGems"); }
    void checkGameWin() override { calls.push_back("checkGameWin"); }
    void checkGameLose() override { calls.push_back("checkGameLose"); }
    void showToolbox() override { calls.push_back("showToolbox"); }
    void useItem(ItemModel*) override { calls.push_back("useItem"); }
    void buyItem(ItemModel* item) override {
        calls.push_back("buyItem");
        items.emplace_back(item);
        if (!host) return;
        BuyItemPopupLayer* popup = BuyItemPopupLayer::create();
        ASSERT_NE(popup, nullptr);
        const fe::Size size = host->getContentSize();
        popup->setPosition(fe::Point(size.width / 2, size.height / 2));
        popup->setItem(item);
        popup->setGameLayer(this);
        host->addChild(popup, 10);
        popup->appear();
        opened = popup;
    }
    void reloadItem(ItemModel* item) override {
        calls.push_back("reloadItem");
        items.emplace_back(item);
    }
    void playon() override { calls.push_back("playon"); }
    void giveup() override { calls.push_back("giveup"); }

    fe::Node* host = nullptr;  // where offers open; none: offers are only noted
    std::vector<std::string> calls;
    std::vector<fe::RefPtr<ItemModel>> items;  // the items of buyItem and reloadItem
    fe::RefPtr<BuyItemPopupLayer> opened;      // the last offer opened
};

class PopupStage : public ::testing::Test {
protected:
    void SetUp() override {
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        fe::DataDirectory::set(_dataDir.path());
        auto* files = fe::FileUtils::getInstance();
        _savedRoot = files->getResourceRoot();
        _savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
        files->setSearchPaths({});
        GameDataHelper::defaultHelper()->purgeLevelList();
        _savedLanguage = fe::languageOverride();
        fe::setLanguageOverride("en");
        PurgeLocalizedStringCache();
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        auto audio = std::make_unique<fe::SilentAudioBackend>();
        fe::AudioEngine::getInstance().setBackend(std::move(audio));
        fe::Clock::set(1'700'000'000);
        _sink = fe::EventRecorder::addSink([this](const nlohmann::json& e) {
            if (e["type"] == "host_message") hostMessages.push_back(e["name"]);
        });
        fe::Director& d = fe::Director::getInstance();
        d.reset();
        d.setFrameSize(640, 1136);
        // The real launch: display, search paths and both analytics kits, with our scene.
        AppDelegate::setFirstSceneFactory([this] {
            scene = fe::Scene::create();
            return scene;
        });
        AppDelegate app;
        app.applicationDidFinishLaunching();
        ASSERT_NE(scene, nullptr);
        owner.host = scene;
    }
    void TearDown() override {
        owner.opened = nullptr;
        owner.items.clear();
        GameScene::purgeSingleton();
        fe::EventRecorder::removeSink(_sink);
        AppDelegate::setFirstSceneFactory(nullptr);
        fe::PluginManager::getInstance()->unloadPlugin(fe::AnalyticsUmeng::kName);
        fe::DeploymentSettings::getInstance().reset();
        fe::Director& d = fe::Director::getInstance();
        d.reset();
        d.setFrameSize(640, 1136);
        d.setDesignResolutionSize(640, 1136);
        fe::AutoreleasePool::current().drain();
        fe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        fe::TextureCache::getInstance()->removeAllTextures();
        fe::AudioEngine::getInstance().setBackend(nullptr);
        fe::setLanguageOverride(_savedLanguage);
        PurgeLocalizedStringCache();
        GameDataHelper::defaultHelper()->purgeLevelList();
        auto* files = fe::FileUtils::getInstance();
        files->setResourceRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        fe::UserDefault::getInstance().setBackend(std::make_unique<fe::MemorySettingsBackend>());
        fe::DataDirectory::set("");
        fe::Clock::useSystem();
    }

    // Virtual time in frames of 1/60 s.
    static void run(double seconds) { fe::Director::getInstance().step(seconds); }
    // One frame of any length, so a timeline can be read exactly at its steps.
    static void frame(double seconds) {
        fe::Director::getInstance().stepFrame(static_cast<float>(seconds));
    }

    // A finger down on a world point and lifted there: a tap.
    static void tap(fe::Point p) {
        touches().handleTouchBegan(1, p);
        touches().handleTouchEnded(1, p);
    }
    static fe::TouchDispatcher& touches() {
        return *fe::Director::getInstance().getTouchDispatcher();
    }
    // Where a node's centre lies on the screen.
    static fe::Point centreOf(const fe::Node* node) {
        const fe::Size s = node->getContentSize();
        return node->convertToWorldSpace(fe::Point(s.width / 2, s.height / 2));
    }
    static void tap(const fe::Node* node) { tap(centreOf(node)); }

    // The online parameter as the analytics kit will hand it out from now on.
    static void setOnlineParam(const std::string& name, const std::string& value) {
        auto& settings = fe::DeploymentSettings::getInstance();
        settings.reset();
        std::vector<std::string> args = {"--set", "online_params." + name + "=" + value};
        settings.parseCommandLine(args);
        settings.load(std::string(FE_SOURCE_DIR) + "/Resources/" +
                      fe::DeploymentSettings::kShippedFile);
    }

    static int countOf(const std::vector<std::string>& list, const std::string& name) {
        int n = 0;
        for (const auto& s : list) n += s == name;
        return n;
    }
    // Children of parent of the class T.
    template <typename T>
    static std::vector<T*> childrenOf(const fe::Node* parent) {
        std::vector<T*> out;
        for (fe::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }
    static bool showsFrame(const fe::Sprite* sprite, const std::string& frameName) {
        fe::SpriteFrame* frame =
            fe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        return frame && sprite->isFrameDisplayed(frame);
    }

    fe::Scene* scene = nullptr;  // held by the director
    RecordingGameLayer owner;
    std::vector<std::string> hostMessages;

private:
    ScopedTempDir _dataDir;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    std::string _savedLanguage;
    int _sink = 0;
};

}  // namespace popuptest

/*
 * Drives the application through launch, background, foreground and a recreated drawing surface,
 * and checks what it tells the analytics kits, the host, the audio engine and the director. The
 * fixture listens through an event sink and a silent audio backend, and its helpers turn the
 * recorded events into short lists that the tests compare whole, so order and extra calls matter.
 * Launching records events too, so a test that measures a later step clears the record just before
 * it. The director, the plug-in registry, the search paths and the data folder are shared by the
 * whole process, so what a test changes there has to be put back.
 */
#include "AnalyticsUmeng.h"
#include "AppDelegate.h"
#include "AudioEngine.h"
#include "Config.h"
#include "DataDirectory.h"
#include "DeviceLanguage.h"
#include "Director.h"
#include "EventRecorder.h"
#include "GameAnalytics.h"
#include "GameData.h"
#include "GameDataTestSupport.h"
#include "NotificationCenter.h"
#include "PluginManager.h"
#include "ProtocolAnalytics.h"
#include "RendererEntry.h"
#include "Scene.h"
#include "ScopedTempDir.h"
#include "SilentAudioBackend.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using fe::Director;
using nlohmann::json;

// Every launch here starts on an empty store and a fresh director; what the kits, the
// host bridge and the audio engine were told is collected from the engine's events.
class AppDelegateTest : public fe::test::GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        fe::DataDirectory::set(_dataDir.path());
        Director& director = Director::getInstance();
        director.reset();
        director.setFrameSize(1080, 1920);
        auto audio = std::make_unique<fe::SilentAudioBackend>();
        // The raw pointer is taken before the move, since the local owner is empty once the engine
        // has the backend.
        _audio = audio.get();
        fe::AudioEngine::getInstance().setBackend(std::move(audio));
        // The sink and the scene factory below both capture this fixture, so TearDown has to
        // remove them before the fixture is destroyed.
        _sink = fe::EventRecorder::addSink([this](const json& e) { events.push_back(e); });
        AppDelegate::setFirstSceneFactory([this] {
            firstScene = fe::Scene::create();
            return firstScene;
        });
    }
    void TearDown() override {
        // Removed first, so that nothing the rest of the teardown reports reaches this fixture.
        fe::EventRecorder::removeSink(_sink);
        AppDelegate::setFirstSceneFactory(nullptr);
        RendererEntry::reset();
        restoreUsageAnalyticsPlugin();
        // The engine gives up the silent backend here, so _audio must not be used after this line.
        fe::AudioEngine::getInstance().setBackend(nullptr);
        Director& director = Director::getInstance();
        director.reset();
        // Puts back a 640 by 1136 frame and design size, so a later test does not inherit the size
        // a case here chose.
        director.setFrameSize(640, 1136);
        director.setDesignResolutionSize(640, 1136);
        fe::DataDirectory::set("");
        GameDataTest::TearDown();
    }

    // Registers the kit again under its own name and kind, undoing a test that removed it or
    // registered it as another kind.
    static void restoreUsageAnalyticsPlugin() {
        fe::PluginManager::getInstance()->registerPlugin(
            fe::AnalyticsUmeng::kName, fe::PluginKind::Analytics,
            [] { return std::make_unique<fe::AnalyticsUmeng>(); });
    }

    // The calls of one kit ("usage" or "game"), in order, from the recorded events.
    std::vector<std::string> calls(const std::string& kit) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["type"] == "analytics" && e["kit"] == kit) out.push_back(e["call"]);
        return out;
    }
    // Searches from the newest event back, so a repeated call answers with its latest arguments.
    // The kit is not checked, only the call's name. A call that was never made gives a JSON null,
    // whose fields also read as null, so a comparison with a real value fails instead of throwing.
    json lastArgs(const std::string& call) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((*it)["type"] == "analytics" && (*it)["call"] == call) return (*it)["args"];
        return nullptr;
    }
    // The "delaySeconds" of each "startAlarm" sent.
    std::vector<std::string> alarms() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["type"] == "host_message" && e["name"] == "startAlarm")
                out.push_back(e["params"]["delaySeconds"]);
        // The delay travels as text, which is why the tests compare it with strings such as
        // "7500".
        return out;
    }
    std::vector<std::string> audioOps() const {
        std::vector<std::string> out;
        for (auto& e : _audio->events()) out.push_back(e.op);
        return out;
    }
    void forgetWhatHappened() {
        events.clear();
        _audio->clearEvents();
    }

    std::vector<json> events;
    fe::Scene* firstScene = nullptr;  // held by the director once running

private:
    ScopedTempDir _dataDir;
    fe::SilentAudioBackend* _audio = nullptr;  // owned by the audio engine
    int _sink = 0;
};

TEST_F(AppDelegateTest, LaunchStartsBothKitsSetsUpTheDisplayAndRunsTheFirstScene) {
    fe::test::LogLines log;
    // The highest level is stored under "ml" before the launch, because the launch itself reads
    // it; the 9 must come back in setLevel and in the log.
    store().setIntegerForKey("ml", 9);
    // The override is global, so it is held only around the launch and then put back. With "zh_CN"
    // in force the game kit's server is expected to be "zh".
    const std::string previousLanguage = fe::languageOverride();
    fe::setLanguageOverride("zh_CN");
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    fe::setLanguageOverride(previousLanguage);

    EXPECT_EQ(calls("usage"),
              (std::vector<std::string>{"setDebugMode", "startSession",
                                        "setCaptureUncaughtException", "setSessionContinueMillis",
                                        "updateOnlineConfig", "setReportLocation", "logPageView"}));
    EXPECT_EQ(lastArgs("setDebugMode")["debug"], false);
    EXPECT_EQ(lastArgs("setSessionContinueMillis")["millis"], 10000);
    EXPECT_EQ(lastArgs("setReportLocation")["enabled"], true);
    EXPECT_TRUE(log.has("SDK version : local-1.0"));

    EXPECT_EQ(calls("game"), (std::vector<std::string>{"onStart", "setAccount", "setAccountType",
                                                       "setGameServer", "setLevel"}));
    EXPECT_EQ(lastArgs("onStart")["channel"], "App Store");
    EXPECT_EQ(lastArgs("setAccount")["account_id"], fe::GameAnalytics::getDeviceId());
    EXPECT_EQ(lastArgs("setAccountType")["type"], 0);
    EXPECT_EQ(lastArgs("setGameServer")["server"], "zh");
    EXPECT_EQ(lastArgs("setLevel")["level"], 9);
    EXPECT_TRUE(log.has("maxLevel: 9"));

    Director& director = Director::getInstance();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(fe::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"res/g", "res"}));
    ASSERT_NE(firstScene, nullptr);
    // The scene the factory made must be the one running, not merely some scene.
    EXPECT_EQ(director.getRunningScene(), firstScene);
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(AppDelegateTest, NeverStoredMaxLevelReadsAsOne) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    // SetUp starts from an empty store, so this 1 is the default for a missing "ml".
    EXPECT_EQ(lastArgs("setLevel")["level"], 1);
}

TEST_F(AppDelegateTest, DesignAreaIs640PointsWideWithTheScreensAspectRatio) {
    struct Case {
        float pixelsWide, pixelsHigh, designHigh;
    };
    // The width is fixed at 640 and the height follows the screen: 1080 by 1920 scales by 1080 /
    // 640 = 1.6875, giving 1920 / 1.6875 = about 1137.8 points, and 768 by 1024 gives about 853.3.
    // The last case already has the design size, so its scale is 1.
    for (Case c : {Case{1080, 1920, 640.0f * 1920 / 1080}, Case{768, 1024, 640.0f * 1024 / 768},
                   Case{640, 1136, 1136}}) {
        Director& director = Director::getInstance();
        director.setFrameSize(c.pixelsWide, c.pixelsHigh);
        Config::config(director);
        EXPECT_FLOAT_EQ(director.getWinSize().width, 640) << c.pixelsWide;
        EXPECT_FLOAT_EQ(director.getWinSize().height, c.designHigh) << c.pixelsWide;
        // Uniform scale: nothing stretched, nothing left over.
        EXPECT_FLOAT_EQ(director.getScaleX(), director.getScaleY());
    }
    // Set up twice, the search paths are still the two folders.
    EXPECT_EQ(fe::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"res/g", "res"}));
}

TEST_F(AppDelegateTest, TheHiResFolderIsSearchedFirstWhateverWasThereBefore) {
    using Paths = std::vector<std::string>;
    struct Case {
        Paths before, after;
    };
    auto* files = fe::FileUtils::getInstance();
    // The three cases are a missing "res/g", which is added; one standing after "res", which moves
    // ahead without being listed twice; and an unrelated folder in front, which keeps its place
    // while "res/g" goes directly before "res".
    for (const Case& c : {Case{{"res"}, {"res/g", "res"}}, Case{{"res", "res/g"}, {"res/g", "res"}},
                          Case{{"mods", "res"}, {"mods", "res/g", "res"}}}) {
        files->setSearchPaths(c.before);
        Config::config(Director::getInstance());
        EXPECT_EQ(files->getSearchPaths(), c.after) << c.before.size() << " " << c.before[0];
    }
    // The file utilities outlive this test, so the paths of the last case are cleared.
    files->setSearchPaths({});
}

TEST_F(AppDelegateTest, BackgroundPausesEverythingAndAsksForAReminderOnlyWhenLivesAreMissing) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    struct Case {
        int lives;
        bool notify;
        std::optional<std::string> delaySeconds;
    };
    // The expected delay is 1500 seconds for each life missing from five: 4 lives give 1500, 1
    // life gives 4 * 1500 = 6000, and none gives 7500. A count of -3 is taken as 0, so it gives
    // 7500 and not 12000. With notifications off, 2 lives send nothing.
    for (Case c : {Case{5, true, {}}, Case{0, true, "7500"}, Case{4, true, "1500"},
                   Case{2, false, {}}, Case{1, true, "6000"},
                   // A garbled store: more than five is full, below zero counts as none.
                   Case{9, true, {}}, Case{-3, true, "7500"}}) {
        store().setIntegerForKey("life", c.lives);
        GameData::getInstance()->setNotify(c.notify);
        forgetWhatHappened();
        // Made afresh for each case, so the log check sees only the lines of this trip to the
        // background.
        fe::test::LogLines log;
        app.applicationDidEnterBackground();

        std::vector<std::string> expected;
        if (c.delaySeconds) expected.push_back(*c.delaySeconds);
        EXPECT_EQ(alarms(), expected) << c.lives << " lives";
        EXPECT_EQ(log.has("delaySeconds: "), c.delaySeconds.has_value()) << c.lives;
        EXPECT_FALSE(Director::getInstance().isAnimating()) << c.lives;
        EXPECT_EQ(audioOps(), (std::vector<std::string>{"pauseMusic", "pauseAllEffects"}))
            << c.lives;
        EXPECT_EQ(calls("usage"), std::vector<std::string>{"stopSession"}) << c.lives;
        // Returns to the foreground so that the next case starts with the director animating;
        // otherwise its check for a stopped director would pass without proving anything.
        app.applicationWillEnterForeground();
    }
}

TEST_F(AppDelegateTest, ForegroundResumesMusicOnlyWhenItIsOnAndEffectsAlways) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    for (bool musicOn : {true, false}) {
        GameData::getInstance()->setMusicOn(musicOn);
        app.applicationDidEnterBackground();
        // Drops the pause calls and the stopSession of going to the background, leaving only what
        // the return itself does.
        forgetWhatHappened();
        app.applicationWillEnterForeground();

        std::vector<std::string> expected = {"resumeAllEffects"};
        // Music is expected to resume before the effects, so it goes to the front of the list.
        if (musicOn) expected.insert(expected.begin(), "resumeMusic");
        EXPECT_EQ(audioOps(), expected) << "music on: " << musicOn;
        EXPECT_TRUE(Director::getInstance().isAnimating());
        EXPECT_EQ(calls("usage"), std::vector<std::string>{"startSession"});
    }
}

TEST_F(AppDelegateTest, WithoutTheUsageAnalyticsPlugInItsCallsAreSkippedAndTheGameRuns) {
    auto* plugins = fe::PluginManager::getInstance();
    auto absent = [&] { plugins->unregisterPlugin(fe::AnalyticsUmeng::kName); };
    // The name is found here, but under the advertising kind, so a lookup for analytics must come
    // back empty just as it does for a missing plug-in.
    auto wrongKind = [&] {
        plugins->registerPlugin(fe::AnalyticsUmeng::kName, fe::PluginKind::Ads,
                                [] { return std::make_unique<fe::AnalyticsUmeng>(); });
    };
    // Each lambda has a type of its own, so both are wrapped in std::function to share one list.
    for (const auto& breakPlugIn :
         {std::function<void()>(absent), std::function<void()>(wrongKind)}) {
        // Clears the scene left by SetUp's or the previous pass's work, so the running scene
        // checked below comes from this launch.
        Director::getInstance().reset();
        breakPlugIn();
        forgetWhatHappened();
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(AppDelegate::usageAnalytics(), nullptr);
        EXPECT_NE(Director::getInstance().getRunningScene(), nullptr);
        EXPECT_FALSE(calls("game").empty());

        // With no lives the reminder is due in 5 * 1500 = 7500 seconds, which shows that the host
        // is still asked when the kit is absent.
        store().setIntegerForKey("life", 0);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_TRUE(calls("usage").empty());
        EXPECT_EQ(alarms(), std::vector<std::string>{"7500"});
        EXPECT_TRUE(Director::getInstance().isAnimating());
        // Restored inside the loop, so the second way of breaking the plug-in starts from a proper
        // registration.
        restoreUsageAnalyticsPlugin();
    }
}

// The plug-in module owns the kit: a reloaded one is called, an unloaded one is not.
TEST_F(AppDelegateTest, TheUsageKitIsCalledAsThePlugInModuleHasItNow) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    auto* plugins = fe::PluginManager::getInstance();
    plugins->unloadPlugin(fe::AnalyticsUmeng::kName);
    // Holds the freed kit's memory, so the new one cannot take its address.
    auto stopgap = std::make_unique<fe::AnalyticsUmeng>();
    fe::ProtocolAnalytics* reloaded = plugins->loadAnalyticsPlugin(fe::AnalyticsUmeng::kName);
    ASSERT_NE(reloaded, nullptr);
    // A pointer remembered from the launch would differ from the reloaded kit, so equality here
    // shows that the plug-in is looked up anew.
    ASSERT_EQ(AppDelegate::usageAnalytics(), reloaded);
    forgetWhatHappened();
    app.applicationDidEnterBackground();
    EXPECT_EQ(calls("usage"), std::vector<std::string>{"stopSession"});

    plugins->unloadPlugin(fe::AnalyticsUmeng::kName);
    // Asking for the kit must not load it again: once unloaded, it stays absent until someone
    // loads it.
    EXPECT_EQ(AppDelegate::usageAnalytics(), nullptr);
    forgetWhatHappened();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(calls("usage").empty());
}

TEST_F(AppDelegateTest, WithoutAFirstSceneAnEmptyOneRuns) {
    AppDelegate::setFirstSceneFactory([]() -> fe::Scene* { return nullptr; });
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    // The factory gave nothing, so this scene can only be one the launch supplied itself.
    EXPECT_NE(Director::getInstance().getRunningScene(), nullptr);
}

// Counts the posts of one notification.
class Listener : public fe::Ref {
public:
    // The parameter is there to fit the observer's signature; the count ignores what is passed.
    void heard(fe::Ref*) { ++count; }
    int count = 0;
};

TEST_F(AppDelegateTest, ARecreatedSurfaceTellsTheGameItIsBackWithoutASecondLaunch) {
    Listener listener;
    auto* center = fe::NotificationCenter::getInstance();
    center->addObserver(&listener, &Listener::heard, RendererEntry::kComeToForegroundNotification);

    RendererEntry::enterBackground();  // before any surface: nothing to pause
    EXPECT_TRUE(events.empty());

    // The first surface creates the application and launches it. That is a start and not a return,
    // so the listener must still stand at 0 afterwards.
    RendererEntry::init(768, 1024);
    ASSERT_NE(RendererEntry::application(), nullptr);
    fe::Scene* scene = Director::getInstance().getRunningScene();
    EXPECT_EQ(scene, firstScene);
    EXPECT_FLOAT_EQ(Director::getInstance().getWinSize().height, 640.0f * 1024 / 768);
    EXPECT_EQ(listener.count, 0);

    store().setIntegerForKey("life", 3);
    RendererEntry::enterBackground();
    // Three lives leave two missing, so the delay is 2 * 1500 = 3000 seconds.
    EXPECT_EQ(alarms(), std::vector<std::string>{"3000"});
    EXPECT_FALSE(store().isDirty());  // the game may be killed in the background
    forgetWhatHappened();
    // The same size arrives again, as when the system recreates the surface. With the record
    // cleared just above, any launch call found below would have to come from this second init.
    RendererEntry::init(768, 1024);
    RendererEntry::enterForeground();

    // A new surface followed by a return to the foreground is announced once in total, not once
    // for each call.
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), scene);
    EXPECT_TRUE(calls("game").empty());  // no second launch
    EXPECT_EQ(calls("usage"), std::vector<std::string>{"startSession"});
    EXPECT_TRUE(Director::getInstance().isAnimating());
    // The listener lives on this test's stack, so the notification centre must forget it before
    // the function returns.
    center->removeAllObservers(&listener);
}

}  // namespace

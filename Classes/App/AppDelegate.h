#pragma once
#include "ApplicationDelegate.h"

#include <functional>
#include <string>

namespace fe {
class ProtocolAnalytics;
class Scene;
}  // namespace fe

// The game's life in the application: the launch (analytics kits, display, first
// scene), pausing in the background with a reminder for when the lives are full again,
// and waking up.
class AppDelegate : public fe::ApplicationDelegate {
public:
    // Builds the first scene the launch runs; it returns an autoreleased scene, or
    // nullptr, in which case an empty scene runs (logged).
    using SceneFactory = std::function<fe::Scene*()>;

    static constexpr const char* kUsageAnalyticsPlugin = "AnalyticsUmeng";
    static constexpr const char* kGameAnalyticsChannel = "App Store";
    static constexpr int kSessionContinueMillis = 10000;

    // Replaces the game scene as the first scene the launch runs (tests, engine samples).
    // Without a factory the launch runs the game scene with the level map.
    static void setFirstSceneFactory(SceneFactory factory);

    // The level to enter once the game scene has opened, as its level popup's Play does
    // (the desktop program's --level); 0 for none.
    static void setStartLevel(int level);
    static int startLevel();

    // The usage-analytics plug-in as the plug-in module holds it now, or nullptr when the
    // launch could not load it or it is unloaded: every usage-analytics call is then
    // skipped. Owned by the plug-in module; not to be kept.
    static fe::ProtocolAnalytics* usageAnalytics();
    // The key each usage-analytics session starts with (a deployment setting).
    static std::string usageAnalyticsKey();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The reminder delay for a life count: one full regeneration period per missing life,
    // or 0 when none is missing.
    static int reminderDelaySeconds(int lifeCount);

private:
    void startUsageAnalytics();
    void startGameAnalytics();
    void runFirstScene();
    // The game scene, opened, with the start level entered when one is set.
    static fe::Scene* openGameScene();
};

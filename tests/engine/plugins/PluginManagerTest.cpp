#include "AnalyticsUmeng.h"
#include "CapturedLog.h"
#include "DataDirectory.h"
#include "PluginManager.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

class SharePlugin : public fe::PluginProtocol {
public:
    fe::PluginKind getPluginKind() const override { return fe::PluginKind::Share; }
};

class PluginManagerTest : public ::testing::Test {
protected:
    void SetUp() override { fe::DataDirectory::set(dir.path()); }
    void TearDown() override {
        manager->unloadPlugin(fe::AnalyticsUmeng::kName);
        fe::DataDirectory::set("");
    }
    ScopedTempDir dir;
    fe::PluginManager* manager = fe::PluginManager::getInstance();
    CapturedLog log;
};

TEST_F(PluginManagerTest, LoadsTheUsageAnalyticsPluginByNameAndKind) {
    fe::PluginProtocol* plugin = manager->loadPlugin("AnalyticsUmeng", fe::PluginKind::Analytics);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getPluginName(), "AnalyticsUmeng");
    EXPECT_EQ(plugin->getPluginKind(), fe::PluginKind::Analytics);
    EXPECT_EQ(manager->loadAnalyticsPlugin("AnalyticsUmeng"), plugin);  // loaded once
    EXPECT_FALSE(plugin->getSDKVersion().empty());
}

TEST_F(PluginManagerTest, AMissingOrWrongKindPluginLeavesTheHandleEmpty) {
    manager->registerPlugin("ShareLocal", fe::PluginKind::Share,
                            [] { return std::make_unique<SharePlugin>(); });
    struct Case {
        const char* name;
        fe::PluginKind kind;
        const char* logPart;
    };
    const Case cases[] = {
        {"AnalyticsFlurry", fe::PluginKind::Analytics, "no plug-in named AnalyticsFlurry"},
        {"AnalyticsUmeng", fe::PluginKind::Ads, "AnalyticsUmeng is of kind analytics, not ads"},
        {"ShareLocal", fe::PluginKind::Analytics, "ShareLocal is of kind share, not analytics"},
        {"", fe::PluginKind::Analytics, "no plug-in named"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->loadPlugin(c.name, c.kind), nullptr) << c.name;
        EXPECT_FALSE(manager->isLoaded(c.name));
        EXPECT_TRUE(log.contains(c.logPart)) << c.logPart;
    }
    EXPECT_EQ(manager->loadAnalyticsPlugin("ShareLocal"), nullptr);
    EXPECT_NE(manager->loadPlugin("ShareLocal", fe::PluginKind::Share), nullptr);
    manager->unregisterPlugin("ShareLocal");
    EXPECT_EQ(manager->loadPlugin("ShareLocal", fe::PluginKind::Share), nullptr);
}

TEST_F(PluginManagerTest, AFactoryThatFailsLoadsNothing) {
    manager->registerPlugin("Broken", fe::PluginKind::Analytics, [] { return nullptr; });
    EXPECT_EQ(manager->loadPlugin("Broken", fe::PluginKind::Analytics), nullptr);
    EXPECT_TRUE(log.contains("Broken could not be loaded"));
    // A factory that makes a plug-in of another kind than it was registered under.
    manager->registerPlugin("Liar", fe::PluginKind::Analytics,
                            [] { return std::make_unique<SharePlugin>(); });
    EXPECT_EQ(manager->loadPlugin("Liar", fe::PluginKind::Analytics), nullptr);
    manager->unregisterPlugin("Broken");
    manager->unregisterPlugin("Liar");
}

TEST_F(PluginManagerTest, UnloadingGivesAFreshPluginNextTime) {
    auto* first = manager->loadAnalyticsPlugin("AnalyticsUmeng");
    ASSERT_NE(first, nullptr);
    first->startSession("");
    EXPECT_TRUE(static_cast<fe::AnalyticsUmeng*>(first)->isSessionActive());
    manager->unloadPlugin("AnalyticsUmeng");
    EXPECT_FALSE(manager->isLoaded("AnalyticsUmeng"));
    auto* second = static_cast<fe::AnalyticsUmeng*>(manager->loadAnalyticsPlugin("AnalyticsUmeng"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isSessionActive());
}

}  // namespace

#include "AnalyticsRecord.h"
#include "AnalyticsUmeng.h"
#include "CapturedLog.h"
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "DeviceLanguage.h"
#include "EngineServices.h"
#include "EventRecorder.h"
#include "FileUtils.h"
#include "HostBridge.h"
#include "PluginManager.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = fe::FileUtils::getInstance()->getResourceRoot();
        fe::FileUtils::getInstance()->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
    }
    void TearDown() override {
        fe::EventRecorder::removeSink(sink);
        fe::UserDefault::getInstance().setBackend(nullptr);
        fe::PluginManager::getInstance()->unloadPlugin(fe::AnalyticsUmeng::kName);
        fe::DeploymentSettings::getInstance().reset();
        fe::DataDirectory::set("");
        fe::FileUtils::getInstance()->setResourceRoot(oldRoot);
    }
    ScopedTempDir dir;
    std::string oldRoot;
    std::vector<nlohmann::json> events;
    int sink = -1;
    CapturedLog log;
};

// What a run started with --data-dir leaves there: the store, the analytics record, and
// the events a runner writes out.
TEST_F(EngineServicesTest, ARunWithADataFolderKeepsItsStoreAndRecordsThere) {
    sink = fe::EventRecorder::addSink([this](const nlohmann::json& e) { events.push_back(e); });
    std::vector<std::string> args = {"--data-dir", dir.path(), "--level",
                                     "3",          "--set",    "web_url=https://web.example/"};
    fe::EngineServices::start(args);
    EXPECT_EQ(args, (std::vector<std::string>{"--level", "3"}));
    EXPECT_TRUE(fe::EngineServices::isSettingsStoreOpen());
    auto& settings = fe::DeploymentSettings::getInstance();
    EXPECT_EQ(settings.onlineParam("ad_cp_freq"), "3");  // from the shipped file
    EXPECT_EQ(settings.get("web_url"), "https://web.example/");

    fe::UserDefault::getInstance().setIntegerForKey("coins", 80);
    fe::EngineServices::flush();
    auto* usage = fe::PluginManager::getInstance()->loadAnalyticsPlugin("AnalyticsUmeng");
    ASSERT_NE(usage, nullptr);
    usage->logEvent("opened");
    fe::HostBridge::getInstance().setTransport([](auto&, auto&) {});
    fe::HostBridge::getInstance().sendMessage("startAlarm", {{"delaySeconds", "1500"}});
    fe::HostBridge::getInstance().setTransport(nullptr);

    auto store = fe::SqliteSettingsBackend::open(dir.file(fe::SqliteSettingsBackend::kFileName));
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->read("coins"));
    EXPECT_EQ(store->read("coins")->text, "80");
    EXPECT_TRUE(std::filesystem::exists(dir.file(fe::AnalyticsRecord::kFileName)));
    std::vector<std::string> types;
    for (auto& e : events) types.push_back(e["type"]);
    ASSERT_EQ(types,
              (std::vector<std::string>{"store_set", "store_flush", "analytics", "host_message"}));
    EXPECT_EQ(events[3]["params"]["delaySeconds"], "1500");
}

TEST_F(EngineServicesTest, StartingAgainKeepsTheOpenStore) {
    std::vector<std::string> args = {"--data-dir", dir.path()};
    fe::EngineServices::start(args);
    auto* first = fe::UserDefault::getInstance().backend();
    fe::EngineServices::start(args);
    fe::EngineServices::openSettingsStore();
    EXPECT_EQ(fe::UserDefault::getInstance().backend(), first);
}

TEST_F(EngineServicesTest, TheDeploymentLanguageHoldsUnlessALanguageFlagCameFirst) {
    struct Case {
        const char* flagBefore;  // what --language set before the services started
        const char* flagAfter;   // and one given once they run
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "zh_CN"},
        {"en", "", "en"},
        {"", "en", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flagBefore) + "|" + c.flagAfter);
        fe::setLanguageOverride(c.flagBefore);
        std::vector<std::string> args = {"--data-dir", dir.path(), "--set", "language=zh_CN"};
        fe::EngineServices::start(args);
        if (*c.flagAfter) fe::setLanguageOverride(c.flagAfter);
        EXPECT_EQ(fe::languageOverride(), c.expected);
        fe::DeploymentSettings::getInstance().reset();
    }
    fe::setLanguageOverride("");
}

}  // namespace

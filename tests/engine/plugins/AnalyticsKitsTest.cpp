#include "AnalyticsRecord.h"
#include "AnalyticsUmeng.h"
#include "CapturedLog.h"
#include "DataDirectory.h"
#include "DeploymentSettings.h"
#include "EventRecorder.h"
#include "GameAnalytics.h"
#include "PluginManager.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nlohmann::json;

class AnalyticsKitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fe::DataDirectory::set(dir.path());
        sink = fe::EventRecorder::addSink([this](const json& e) {
            if (e["type"] == "analytics") events.push_back(e);
        });
    }
    void TearDown() override {
        fe::EventRecorder::removeSink(sink);
        fe::PluginManager::getInstance()->unloadPlugin(fe::AnalyticsUmeng::kName);
        fe::DeploymentSettings::getInstance().reset();
        fe::DataDirectory::set("");
    }
    std::vector<json> fileLines() const {
        std::vector<json> lines;
        std::ifstream in(dir.file(fe::AnalyticsRecord::kFileName));
        for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
        return lines;
    }
    ScopedTempDir dir;
    std::vector<json> events;
    int sink = 0;
    CapturedLog log;
};

TEST_F(AnalyticsKitsTest, UsageCallsAreRecordedWithTheirParametersInFileAndEvents) {
    auto* usage = fe::PluginManager::getInstance()->loadAnalyticsPlugin("AnalyticsUmeng");
    ASSERT_NE(usage, nullptr);
    usage->setDebugMode(false);
    usage->startSession("secret-app-key");
    usage->setCaptureUncaughtException(true);
    usage->setSessionContinueMillis(10000);
    usage->callFuncWithParam("updateOnlineConfig");
    usage->callFuncWithParam("setReportLocation", {fe::PluginParam(true)});
    usage->callFuncWithParam("logPageView");
    fe::ProtocolAnalytics::EventParams params = {
        {"__ct__", "120"}, {"success", "true"}, {"star", "2"}};
    usage->logEvent("game_finish_score_7", &params);
    usage->stopSession();

    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 9u);
    ASSERT_EQ(events.size(), 9u);
    const char* calls[] = {"setDebugMode",
                           "startSession",
                           "setCaptureUncaughtException",
                           "setSessionContinueMillis",
                           "updateOnlineConfig",
                           "setReportLocation",
                           "logPageView",
                           "logEvent",
                           "stopSession"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["kit"], "usage");
        EXPECT_EQ(lines[i]["call"], calls[i]);
        EXPECT_EQ(events[i]["call"], calls[i]);
        EXPECT_EQ(events[i]["args"], lines[i]["args"]);
    }
    EXPECT_EQ(lines[1]["args"]["app_key_given"], true);
    EXPECT_EQ(lines[3]["args"]["millis"], 10000);
    EXPECT_EQ(lines[5]["args"]["enabled"], true);
    EXPECT_EQ(lines[7]["args"]["event_id"], "game_finish_score_7");
    EXPECT_EQ(lines[7]["args"]["params"], json(params));
    // The key itself is kept nowhere.
    std::ifstream in(dir.file(fe::AnalyticsRecord::kFileName));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("secret-app-key"), std::string::npos);
}

TEST_F(AnalyticsKitsTest, OnlineParametersComeFromTheDeploymentSettings) {
    auto& settings = fe::DeploymentSettings::getInstance();
    std::vector<std::string> args = {"--set", "online_params.ad_cp_freq=4"};
    settings.parseCommandLine(args);
    settings.load(std::string(FE_SOURCE_DIR) + "/Resources/" +
                  fe::DeploymentSettings::kShippedFile);
    auto* usage = fe::PluginManager::getInstance()->loadAnalyticsPlugin("AnalyticsUmeng");
    EXPECT_EQ(usage->getOnlineParam("ad_cp_freq"), "4");
    EXPECT_EQ(usage->callStringFuncWithParam("getConfigParams", {fe::PluginParam("lifeChaFreq")}),
              "3");
    EXPECT_EQ(usage->getOnlineParam("unknown"), "");
    EXPECT_EQ(usage->callStringFuncWithParam("noSuchFunction"), "");
    EXPECT_TRUE(log.contains("has no function noSuchFunction"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["args"]["name"], "ad_cp_freq");
    EXPECT_EQ(events.front()["args"]["value"], "4");
}

TEST_F(AnalyticsKitsTest, GameAnalyticsCallsAreRecordedWithTheirParameters) {
    fe::GameAnalytics::onStart("0123456789ABCDEF0123456789ABCDEF", "App Store");
    std::string device = fe::GameAnalytics::getDeviceId();
    EXPECT_EQ(device.size(), 32u);
    EXPECT_EQ(fe::GameAnalytics::getDeviceId(), device);  // kept for the next run
    fe::GameAnalytics::setAccount(device);
    fe::GameAnalytics::setAccountType(fe::GameAnalytics::kAccountTypeAnonymous);
    fe::GameAnalytics::setGameServer("en");
    fe::GameAnalytics::setLevel(6);
    fe::GameAnalytics::onMissionBegin("level007");
    fe::GameAnalytics::onMissionCompleted("level007");
    fe::GameAnalytics::onMissionFailed("level008", "fail");
    fe::GameAnalytics::onItemUse("playon", 1);
    fe::GameAnalytics::onReward(30, "\xe7\xa7\xaf\xe5\x88\x86\xe5\xa2\x99");

    struct Expect {
        const char* call;
        json args;
    };
    const Expect expected[] = {
        {"onStart", {{"app_id_given", true}, {"channel", "App Store"}}},
        {"setAccount", {{"account_id", device}}},
        {"setAccountType", {{"type", 0}}},
        {"setGameServer", {{"server", "en"}}},
        {"setLevel", {{"level", 6}}},
        {"onMissionBegin", {{"mission", "level007"}}},
        {"onMissionCompleted", {{"mission", "level007"}}},
        {"onMissionFailed", {{"mission", "level008"}, {"cause", "fail"}}},
        {"onItemUse", {{"item", "playon"}, {"count", 1}}},
        {"onReward", {{"amount", 30.0}, {"reason", "\xe7\xa7\xaf\xe5\x88\x86\xe5\xa2\x99"}}},
    };
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["kit"], "game");
        EXPECT_EQ(lines[i]["call"], expected[i].call);
        EXPECT_EQ(lines[i]["args"], expected[i].args) << expected[i].call;
        EXPECT_EQ(events[i]["args"], expected[i].args);
    }
}

}  // namespace

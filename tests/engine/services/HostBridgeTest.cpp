#include "CapturedLog.h"
#include "DeploymentSettings.h"
#include "EventRecorder.h"
#include "HostBridge.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--set", "web_url=https://web.example/", "--set",
                                         "rate_url=https://rate.example/"};
        fe::DeploymentSettings::getInstance().parseCommandLine(args);
        fe::DeploymentSettings::getInstance().load("/nonexistent/settings.json");
        bridge.setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        bridge.setClipboardSetter([this](const std::string& text) {
            clipboard.push_back(text);
            return true;
        });
        sink = fe::EventRecorder::addSink([this](const json& e) {
            if (e["type"] == "host_message") events.push_back(e);
        });
    }
    void TearDown() override {
        fe::EventRecorder::removeSink(sink);
        bridge.setUrlOpener(nullptr);
        bridge.setClipboardSetter(nullptr);
        fe::DeploymentSettings::getInstance().reset();
    }
    fe::HostBridge& bridge = fe::HostBridge::getInstance();
    std::vector<std::string> opened, clipboard;
    std::vector<json> events;
    int sink = 0;
    CapturedLog log;
};

TEST_F(HostBridgeTest, EveryMessageIsRecordedWithItsParametersAndActedOnWhereADesktopCan) {
    struct Case {
        const char* name;
        fe::HostBridge::Params params;
        std::vector<std::string> opened;
        std::vector<std::string> clipboard;
        const char* logPart;
    };
    const Case cases[] = {
        {"startWeb", {}, {"https://web.example/"}, {}, "message startWeb {}"},
        {"startRate", {}, {"https://rate.example/"}, {}, "message startRate {}"},
        {"startShare",
         {{"to_be_called", "onShared"}, {"content", "I got 120 scores!"}},
         {},
         {"I got 120 scores!"},
         "share text put on the clipboard"},
        {"startAlarm", {{"delaySeconds", "7500"}}, {}, {}, "a reminder in 7500 seconds"},
        {"showScreenAd", {}, {}, {}, "showScreenAd has no desktop service"},
        {"startExchangeAd", {}, {}, {}, "startExchangeAd has no desktop service"},
        {"startChartboost", {}, {}, {}, "startChartboost has no desktop service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        clipboard.clear();
        events.clear();
        bridge.sendMessage(c.name, c.params);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(clipboard, c.clipboard);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.name);
        EXPECT_EQ(events[0]["params"], json(c.params));
        EXPECT_TRUE(log.contains(c.logPart)) << c.logPart;
    }
    EXPECT_TRUE(log.contains(R"(message startAlarm {"delaySeconds":"7500"})"));
}

TEST_F(HostBridgeTest, APageWithoutAnAddressOpensNothing) {
    fe::DeploymentSettings::getInstance().reset();
    bridge.sendMessage("startWeb");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.contains("no web_url address set"));
}

TEST_F(HostBridgeTest, AFailedOpenIsLogged) {
    bridge.setUrlOpener([](const std::string&) { return false; });
    bridge.sendMessage("startRate");
    EXPECT_TRUE(log.contains("could not open https://rate.example/"));
}

TEST_F(HostBridgeTest, APhoneTransportTakesMessagesInsteadOfTheDesktop) {
    std::vector<std::string> sent;
    bridge.setTransport(
        [&](const std::string& name, const fe::HostBridge::Params&) { sent.push_back(name); });
    bridge.sendMessage("startWeb");
    bridge.setTransport(nullptr);
    EXPECT_EQ(sent, std::vector<std::string>{"startWeb"});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace

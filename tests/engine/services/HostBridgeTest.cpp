/*
 * Sends named messages to the HostBridge singleton and checks what comes out of it through fakes
 * for the URL opener, clipboard, notifier and share answer, each of which appends to a container
 * the fixture holds. An EventRecorder sink gathers the bridge's events beside them, and a
 * CapturedLog gathers the log text. The bridge, settings, director, queue and clock are shared by
 * the whole process, so TearDown puts them back before the next test. Reminder time moves only
 * when a test moves fe::Clock, and a share is answered only when MainThreadQueue is drained.
 */
#include "CapturedLog.h"
#include "Clock.h"
#include "DeploymentSettings.h"
#include "Director.h"
#include "EventRecorder.h"
#include "HostBridge.h"
#include "MainThreadQueue.h"
#include "Scene.h"
#include "Toast.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The notification service as the test sets it up: there or not, and what it showed.
struct FakeNotifications {
    bool available = true;
    std::vector<std::string> shown;
};

// The bridge takes ownership of the notifier through a unique_ptr, so the state lives outside it
// in FakeNotifications. A test can then switch the service off or read what was shown after
// handing the notifier over.
class FakeNotifier : public fe::DesktopNotifier {
public:
    explicit FakeNotifier(FakeNotifications& service) : _service(service) {}
    bool isAvailable() override { return _service.available; }
    bool notify(const std::string& title, const std::string& body) override {
        // Title and body become one string, so a single comparison checks both.
        _service.shown.push_back(title + ": " + body);
        return true;
    }

private:
    FakeNotifications& _service;
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--set", "web_url=https://web.example/", "--set",
                                         "rate_url=https://rate.example/"};
        fe::DeploymentSettings::getInstance().parseCommandLine(args);
        // No settings file is meant to exist at this path, which leaves the two addresses given
        // above as the test's own settings.
        fe::DeploymentSettings::getInstance().load("/nonexistent/settings.json");
        // The bridge outlives the fixture while these callbacks capture it, so whatever is set
        // here must be cleared in TearDown. Otherwise a later message would write into destroyed
        // vectors.
        bridge.setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        bridge.setClipboardSetter([this](const std::string& text) {
            clipboard.push_back(text);
            return true;
        });
        bridge.setNotifier(std::make_unique<FakeNotifier>(notifications));
        // Code and message are joined by a blank, so code 200 with an empty message is stored as
        // "200 " with the blank at its end.
        bridge.setShareAnswer([this](int code, const std::string& message) {
            answers.push_back(std::to_string(code) + " " + message);
        });
        sink = fe::EventRecorder::addSink([this](const json& e) {
            if (e["type"] == "host_message") events.push_back(e);
            if (e["type"] == "reminder") reminders.push_back(e);
        });
        // A fixed start makes due times exact: a delay of 1500 seconds must give 1700001500.
        fe::Clock::set(1700000000);
    }
    void TearDown() override {
        fe::EventRecorder::removeSink(sink);
        bridge.setUrlOpener(nullptr);
        bridge.setClipboardSetter(nullptr);
        bridge.setNotifier(nullptr);
        bridge.setShareAnswer(nullptr);
        bridge.dropReminder();
        // Runs whatever the test left queued now, so that it cannot run in the first drain of the
        // next test.
        fe::MainThreadQueue::drain();
        fe::DeploymentSettings::getInstance().reset();
        fe::Director::getInstance().reset();
        fe::Clock::useSystem();
    }
    FakeNotifications notifications;
    std::vector<std::string> answers;
    std::vector<json> reminders;
    fe::HostBridge& bridge = fe::HostBridge::getInstance();
    std::vector<std::string> opened, clipboard;
    std::vector<json> events;
    int sink = 0;
    CapturedLog log;
};

TEST_F(HostBridgeTest, EveryMessageIsRecordedWithItsParametersAndActedOnWhereADesktopCan) {
    // An empty opened or clipboard list is an expectation too: that message must not touch the
    // opener or the clipboard.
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
        // Stops the test here on a wrong count, because the lines below index the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.name);
        EXPECT_EQ(events[0]["params"], json(c.params));
        // The log is not cleared between cases, so logPart has to be wording that no earlier case
        // produces. Otherwise a case could pass on an older line.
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
    // An opener that returns false reports a failed open, and the log must then name the address
    // that was tried.
    bridge.setUrlOpener([](const std::string&) { return false; });
    bridge.sendMessage("startRate");
    EXPECT_TRUE(log.contains("could not open https://rate.example/"));
}

TEST_F(HostBridgeTest, APhoneTransportTakesMessagesInsteadOfTheDesktop) {
    std::vector<std::string> sent;
    // The transport holds a reference to the local vector and TearDown does not clear it, so it is
    // removed right after the message. The host_message event is still recorded when a transport
    // takes over.
    bridge.setTransport(
        [&](const std::string& name, const fe::HostBridge::Params&) { sent.push_back(name); });
    bridge.sendMessage("startWeb");
    bridge.setTransport(nullptr);
    EXPECT_EQ(sent, std::vector<std::string>{"startWeb"});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HostBridgeTest, AShareIsCopiedWithAToastAndAnsweredOnTheNextFrameAsAPhoneHostWould) {
    fe::Director::getInstance().runWithScene(fe::Scene::create());
    bridge.sendMessage("startShare", {{"to_be_called", "onShared"}, {"content", "120 points!"}});
    EXPECT_EQ(clipboard, std::vector<std::string>{"120 points!"});
    // The cast gives null both for a missing child and for a node of another type, so the
    // assertion below covers the two cases.
    auto* toast = dynamic_cast<fe::Toast*>(
        fe::Director::getInstance().getRunningScene()->getChildByTag(fe::Toast::kTag));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), fe::HostBridge::copiedText());
    EXPECT_TRUE(answers.empty()) << "never from inside the message";
    // The answer was queued by the message, and this drain plays the part of the next frame.
    fe::MainThreadQueue::drain();
    EXPECT_EQ(answers, std::vector<std::string>{"200 "});
    // The toast goes by itself.
    fe::Director::getInstance().step(3);
    EXPECT_FALSE(fe::Director::getInstance().getRunningScene()->getChildByTag(fe::Toast::kTag));

    // Without a callback named nobody is answered; a failed copy answers with the reason.
    answers.clear();
    bridge.sendMessage("startShare", {{"content", "quiet"}});
    fe::MainThreadQueue::drain();
    EXPECT_TRUE(answers.empty());
    // Lets the toast of the "quiet" share run out first. If it were still in the scene, the last
    // check could not tell that a failed copy shows no toast.
    fe::Director::getInstance().step(3);
    bridge.setClipboardSetter([](const std::string&) { return false; });
    bridge.sendMessage("startShare", {{"to_be_called", "onShared"}, {"content", "lost"}});
    fe::MainThreadQueue::drain();
    EXPECT_EQ(answers, std::vector<std::string>{"-1 the clipboard is unavailable"});
    EXPECT_FALSE(fe::Director::getInstance().getRunningScene()->getChildByTag(fe::Toast::kTag));
}

TEST_F(HostBridgeTest, TheRatingPageIsTheWebPageWhereNoneOfItsOwnIsSet) {
    // Drops both addresses from SetUp so that only web_url can be set again; startRate then has to
    // fall back to it.
    fe::DeploymentSettings::getInstance().reset();
    std::vector<std::string> args = {"--set", "web_url=https://web.example/"};
    fe::DeploymentSettings::getInstance().parseCommandLine(args);
    fe::DeploymentSettings::getInstance().load("/nonexistent/settings.json");
    bridge.sendMessage("startRate");
    EXPECT_EQ(opened, std::vector<std::string>{"https://web.example/"});
}

TEST_F(HostBridgeTest, AReminderIsShownWhenItsTimeComesUnlessThePlayerCameBack) {
    bridge.sendMessage("startAlarm", {{"delaySeconds", "1500"}});
    ASSERT_TRUE(bridge.pendingReminder());
    EXPECT_DOUBLE_EQ(*bridge.pendingReminder(), 1700000000 + 1500.0);
    fe::Clock::advance(1499);
    // serviceReminder returns the seconds still to wait: 1500 - 1499 leaves 1, and nothing is
    // shown yet. One second later the reminder is exactly due, so it is shown and the result is
    // empty.
    EXPECT_DOUBLE_EQ(*bridge.serviceReminder(), 1);
    EXPECT_TRUE(notifications.shown.empty());
    fe::Clock::advance(1);
    EXPECT_FALSE(bridge.serviceReminder());
    EXPECT_EQ(notifications.shown,
              std::vector<std::string>{"Fondelia: " + fe::HostBridge::livesFullText()});
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_FALSE(bridge.pendingReminder()) << "shown once";

    // A later one replaces the earlier; coming back drops it.
    bridge.sendMessage("startAlarm", {{"delaySeconds", "7500"}});
    bridge.sendMessage("startAlarm", {{"delaySeconds", "3000"}});
    EXPECT_DOUBLE_EQ(*bridge.pendingReminder(), fe::Clock::now() + 3000);
    bridge.dropReminder();
    // 9000 seconds is past both the 3000 and the 7500 second delay, so either reminder would show
    // now if it had survived. The count stays at the one shown earlier.
    fe::Clock::advance(9000);
    bridge.serviceReminder();
    EXPECT_EQ(notifications.shown.size(), 1u);
}

TEST_F(HostBridgeTest, WithoutANotificationServiceOrAUsableDelayAReminderIsALogLine) {
    // With the service unavailable, startAlarm leaves nothing pending, so the reminder is not kept
    // for a service that might appear later.
    notifications.available = false;
    bridge.sendMessage("startAlarm", {{"delaySeconds", "1500"}});
    EXPECT_FALSE(bridge.pendingReminder());
    EXPECT_TRUE(log.contains("a reminder in 1500 seconds; no notification service to show it"));
    notifications.available = true;
    // Text that is not a number, negative delays and huge ones are all turned away. Both "1e12"
    // and "nan" are valid input to a floating-point parser such as strtod, so a check that the
    // text parses is not enough.
    for (const char* delay : {"", "soon", "-5", "1e12", "nan"}) {
        bridge.sendMessage("startAlarm", {{"delaySeconds", delay}});
        EXPECT_FALSE(bridge.pendingReminder()) << delay;
    }
    bridge.sendMessage("startAlarm");
    EXPECT_FALSE(bridge.pendingReminder());
    EXPECT_TRUE(log.contains("startAlarm without a usable delaySeconds"));
}

}  // namespace

// The lucky wheel against a real check-in server: the day rule (same day, a new day, an
// earlier one, a changed time zone), every kind of failed check-in, the turn and its
// prize, Close at any moment and an answer that comes after Close.
#include "../Widgets/WidgetStage.h"
#include "CapturedLog.h"
#include "CheckinServerProcess.h"
#include "DeploymentSettings.h"
#include "GameData.h"
#include "GameScene.h"
#include "HttpClient.h"
#include "LabelTTF.h"
#include "LayerColor.h"
#include "LocalizedString.h"
#include "MainThreadQueue.h"
#include "Random.h"
#include "ScopedEnvironment.h"
#include "WheelLayer.h"

#include <httplib.h>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace std::chrono_literals;
using widgettest::WidgetStage;

// 5 March 2014, 06:13:20 UTC.
constexpr std::time_t kMarch5 = 1394000000;
// The key packs a local date as years since 1900, months from zero and the day: 2014 gives 114,
// March gives 2, so 1140000 + 200 + 5 = 1140205.
constexpr int kMarch5Key = 114 * 10000 + 2 * 100 + 5;
constexpr std::time_t kDay = 86400;

// A loopback server for the answers the real one never gives.
class OddServer {
public:
    OddServer() {
        // The body is a valid time, so the status alone has to make this check-in fail.
        _server.Get("/fail/checkin.php", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("1394000000", "text/plain");
        });
        // The 2.5 s wait is longer than the 1 s read timeout that SetUp() gives the client. The
        // body is valid, so the delay is what fails here.
        _server.Get("/slow/checkin.php", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(2500ms);
            r.set_content("1394000000", "text/plain");
        });
        _server.Get("/empty/checkin.php",
                    [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
        _server.Get("/garbage/checkin.php", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>sorry</html>", "text/html");
        });
        // A parser that stopped at the first non-digit would take this for 1394000000 and allow a
        // spin; the whole body has to be a number.
        _server.Get("/digits-then-garbage/checkin.php",
                    [](const httplib::Request&, httplib::Response& r) {
                        r.set_content("1394000000abc", "text/plain");
                    });
        _server.Get("/huge/checkin.php", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(200 * 1024, '7'), "text/plain");
        });
        _server.Get("/newline/checkin.php", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("1394000000\n", "text/plain");
        });
        // One request per connection, so that stop() and join() need not wait for an idle
        // connection that is being kept alive.
        _server.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so the port is known by the time url() can be
        // called.
        _port = _server.bind_to_any_port("127.0.0.1");
        // The thread captures this, so the object must stay where it is until the join. The
        // constructor then waits until the server runs, because a stop() that came before
        // listening had begun would have nothing to end.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind() return, and the join then finishes. The other way round the
    // join would wait for good, and destroying a thread that was not joined would end the program.
    ~OddServer() {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& kind) const {
        return "http://127.0.0.1:" + std::to_string(_port) + "/" + kind + "/";
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Fixture that puts a fresh wheel into a map layer of its own in the stage's scene. Network
// answers and animation advance separately: answerAll() delivers answers without moving the
// scene's time, and run() moves the time. A test can therefore stop between the tap, the answer,
// the turn and the prize.
class Wheel : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        fe::HttpClient::getInstance()->setTimeoutForConnect(2);
        // Has to stay below the 2.5 s of OddServer's slow answer, or that case would turn into a
        // successful check-in.
        fe::HttpClient::getInstance()->setTimeoutForRead(1);
        map = fe::Layer::create();
        map->setContentSize(fe::Director::getInstance().getVisibleSize());
        scene->addChild(map);
        wheel = WheelLayer::create();
        ASSERT_NE(wheel, nullptr);
        // With the tag a test can ask the map whether the wheel has gone without touching the
        // wheel pointer, which may be dangling by then.
        wheel->setTag(WheelLayer::kTag);
        map->addChild(wheel);
    }
    // Answers still pending are let in first, while the map and the game data they may touch
    // exist. The settings, the game scene and the random source are shared by the whole process,
    // so they are put back before the stage goes, or the next test would inherit this one's server
    // or seed.
    void TearDown() override {
        answerAll();
        settings().reset();
        GameScene::purgeSingleton();
        fe::useSystemRandom();
        WidgetStage::TearDown();
    }
    static fe::DeploymentSettings& settings() { return fe::DeploymentSettings::getInstance(); }
    // Starts from clean settings so that an address from an earlier call is gone. The address goes
    // in as a command-line setting, which has to hold its own against the shipped file loaded
    // after it, since the tests expect their own server to be asked.
    static void useServer(const std::string& url) {
        settings().reset();
        std::vector<std::string> args{"--set", "checkin_server=" + url};
        settings().parseCommandLine(args);
        settings().load(std::string(FE_SOURCE_DIR) + "/Resources/" +
                        fe::DeploymentSettings::kShippedFile);
    }
    // Lets the web client's answers in, as the frame loop would, until none is pending.
    static void answerAll() {
        // The limit keeps a lost answer from hanging the run. It is well above the 2.5 s of the
        // slow server. On reaching it the function just returns, and the checks after it have to
        // notice.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (fe::HttpClient::getInstance()->pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            // Answers are run here, on the test's own thread. The checks that follow answerAll()
            // rely on a request being counted as pending until its answer has been handled.
            fe::MainThreadQueue::drain();
            std::this_thread::sleep_for(2ms);
        }
    }
    void pressStart() {
        press(centreOf(wheel->startButton()));
        lift(centreOf(wheel->startButton()));
    }
    // Leaves the wheel with its answer handled but its turn not yet advanced, so a test can read
    // the drawn degrees and then choose how far to run.
    void spin() {
        pressStart();
        answerAll();
    }
    // 0 stands for no spin stored. It cannot be mistaken for a date from 1900 on, because the day
    // part of a key starts at 1.
    static int storedDay() { return fe::UserDefault::getInstance().getIntegerForKey("checkin", 0); }
    static void storeDay(int key) {
        fe::UserDefault::getInstance().setIntegerForKey("checkin", key);
    }
    // The toasts now in the map: (text, node).
    std::vector<std::pair<std::string, fe::Node*>> toasts() const {
        std::vector<std::pair<std::string, fe::Node*>> found;
        for (const auto& child : map->getChildren()) {
            // A toast is recognised by its z-order of 1000 in the map. The pair holds the label's
            // text but the toast node itself, since position and opacity are checked on the node.
            if (child->getLocalZOrder() != 1000) continue;
            for (const auto& part : child->getChildren())
                if (auto* label = dynamic_cast<fe::LabelTTF*>(part.get()))
                    found.emplace_back(label->getString(), child.get());
        }
        return found;
    }
    static int lives() { return GameData::getInstance()->getLifeCount(); }
    static int stock(int eid) {
        Resource* r = GameScene::currentPlayer()->getResourceInfo()->getResource(eid);
        return r ? r->count() : 0;
    }
    // What the player holds of each prize kind: lives, then cannons, lasers, shuffles.
    static std::array<int, 4> holdings() { return {lives(), stock(1), stock(2), stock(3)}; }
    // Eid 11 is a life and goes to slot 0; the eids 1 to 3 are their own slots, in the order
    // holdings() fills them. Two shuffles, eid 3, add 2 to before[3]. A new kind of prize needs a
    // slot in both functions, or this would index past the array.
    static std::array<int, 4> withPrize(std::array<int, 4> before, WheelLayer::Prize prize) {
        before[prize.eid == 11 ? 0 : prize.eid] += prize.count;
        return before;
    }
    // A seed whose first draw turns the wheel to a prize the test wants.
    template <typename Want>
    static uint64_t seedFor(Want want) {
        // Seeds start at 1 so that 0 can mean none was found. The search uses up the draw it
        // tests, so the caller has to seed again with the result before the wheel is started.
        for (uint64_t s = 1; s < 10000; ++s) {
            fe::seedRandom(s);
            // Has to repeat the wheel's own draw exactly: a remainder of 0 to 364 plus 365 gives
            // 365 to 729 degrees, at least one full turn. If the wheel's formula changes, this one
            // must follow.
            if (want(WheelLayer::prizeForDegrees(static_cast<int>(fe::random32() % 365) + 365)))
                return s;
        }
        return 0;
    }

    // As a member it is in force before SetUp() and until after TearDown(), so day keys do not
    // depend on the zone of the machine. Tests that need another zone set a second one in an inner
    // scope.
    ScopedEnvironment zone{"TZ", "UTC0"};
    fe::Layer* map = nullptr;
    // Not owned: the map holds the wheel. Once it is closed, a test may use this pointer only
    // while something else, such as a RefPtr or a pending request, keeps the wheel alive.
    WheelLayer* wheel = nullptr;
};

TEST_F(Wheel, TheWheelDimsTheMapAndHoldsItsButtonsWhereTheyBelong) {
    EXPECT_EQ(wheel->getContentSize(), fe::Director::getInstance().getVisibleSize());
    auto* dim = dynamic_cast<fe::LayerColor*>(wheel->getChildren().at(0));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor(), fe::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getOpacity(), 166);
    fe::Layer* box = wheel->container();
    const fe::Size cs = box->getContentSize();
    auto* frames = fe::SpriteFrameCache::getInstance();
    EXPECT_EQ(cs, frames->getSpriteFrameByName("wheel_border.png")->getOriginalSize());
    EXPECT_EQ(box->convertToWorldSpace(fe::Point(cs.width / 2, cs.height / 2)),
              fe::Point(320, 568));
    EXPECT_TRUE(wheel->wheel()->isFrameDisplayed(frames->getSpriteFrameByName("wheel_circle.png")));
    EXPECT_EQ(wheel->closeButton()->getPosition(), fe::Point(cs.width - 71, cs.height - 56));
    EXPECT_EQ(wheel->startButton()->getPosition(), fe::Point(cs.width / 2, cs.height / 2 + 20));
    EXPECT_EQ(wheel->startButton()->getParent()->getLocalZOrder(), 4);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("game/items.plist"));
    EXPECT_TRUE(wheel->startButton()->isEnabled());
    EXPECT_EQ(wheel->prizeBox(), nullptr);
}

TEST_F(Wheel, PrizeSectorsAreTakenModulo365SoTheLastCoversTwentySevenAndAHalfDegrees) {
    struct Case {
        int degrees, index, eid, count;
    };
    // The remainder modulo 365 is divided by 22.5 and rounded down: 387 leaves 22 and stays in
    // sector 0, 388 leaves 23 and is in sector 1, 455 leaves 90 and is exactly 4. 729 leaves 364,
    // which would give 16, so the index has to be held at 15.
    for (Case c : {Case{365, 0, 11, 1}, Case{387, 0, 11, 1}, Case{388, 1, 2, 1},
                   Case{729, 15, 11, 1}, Case{0, 0, 11, 1}, Case{544, 7, 11, 2}, Case{455, 4, 3, 2},
                   Case{702, 14, 2, 2}, Case{703, 15, 11, 1}}) {
        const WheelLayer::Prize p = WheelLayer::prizeForDegrees(c.degrees);
        EXPECT_EQ(p.index, c.index) << c.degrees;
        EXPECT_EQ(p.eid, c.eid) << c.degrees;
        EXPECT_EQ(p.count, c.count) << c.degrees;
    }
    // Over every turn the random draw can give, each sector starts at ceil(22.5 × i).
    int sectorSize[16] = {};
    // Each of the 365 possible draws is counted once. The first 15 sectors alternate between 23
    // and 22 whole degrees, 338 together, which leaves 365 - 338 = 27 for the last.
    for (int d = 365; d <= 729; ++d) ++sectorSize[WheelLayer::prizeForDegrees(d).index];
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(sectorSize[i] == 22 || sectorSize[i] == 23) << i;
    EXPECT_EQ(sectorSize[15], 27);  // 338 to 364
}

TEST_F(Wheel, TheDayKeyCountsMonthsFromZeroAndYearsFrom1900InLocalTime) {
    EXPECT_EQ(WheelLayer::dayKey(kMarch5), kMarch5Key);
    EXPECT_EQ(WheelLayer::dayKey(0), 70 * 10000 + 0 + 1);
    EXPECT_EQ(WheelLayer::dayKey(kMarch5 + 18 * 3600), kMarch5Key + 1);  // 6 March, 00:13
    ScopedEnvironment west("TZ", "PST8");
    EXPECT_EQ(WheelLayer::dayKey(kMarch5), kMarch5Key - 1);  // 4 March, 22:13 there
    for (auto [body, time] : std::initializer_list<std::pair<const char*, long long>>{
             {"1394000000", kMarch5}, {" 1394000000\r\n", kMarch5}, {"0", 0}}) {
        auto parsed = WheelLayer::parseServerTime(body);
        ASSERT_TRUE(parsed) << body;
        EXPECT_EQ(*parsed, time);
    }
    // No sign, fraction, inner space or trailing letter is accepted. The 14-digit number would fit
    // into 64 bits, so it is refused for its size as a time and not because it overflows.
    for (const char* bad :
         {"", "  ", "abc", "12abc", "-5", "+5", "1.5", "99999999999999", "1394000000 1394000000"})
        EXPECT_FALSE(WheelLayer::parseServerTime(bad)) << bad;
}

TEST_F(Wheel, ANewDayStoresItTurnsTheWheelOnceAndCreditsThePrizeShownInTheBox) {
    CheckinServerProcess server(kMarch5);
    ASSERT_FALSE(server.url().empty());
    useServer(server.url());
    const auto before = holdings();
    CapturedLog log;
    pressStart();
    EXPECT_FALSE(wheel->startButton()->isEnabled()) << "Start waits for the answer";
    answerAll();
    const int degrees = wheel->rotateDegress();
    EXPECT_GE(degrees, 365);
    EXPECT_LE(degrees, 729);
    EXPECT_TRUE(log.contains("response code: 200"));
    EXPECT_TRUE(log.contains("timeinfo year: 114, month: 2, day: 5, tt: 1140205"));
    EXPECT_TRUE(log.contains("btnStartSelected m_rotateDegress: " + std::to_string(degrees)));

    // After one second the wheel already stands at its final angle, but prize and day are still
    // held back. Both are written together within the next second, so a game that stops in between
    // loses neither the spin nor gains a prize for free.
    run(1.0);
    EXPECT_NEAR(wheel->wheel()->getRotation(), -degrees, 0.01);
    EXPECT_EQ(holdings(), before) << "nothing is credited while the wheel turns";
    EXPECT_EQ(storedDay(), 0) << "a game killed now keeps the day's spin";
    run(1.0);
    EXPECT_EQ(storedDay(), kMarch5Key) << "the day is spent with the prize";
    ASSERT_NE(wheel->prizeBox(), nullptr);
    // The container with wheel and buttons is taken out when the prize box appears, so container()
    // has to be checked for null from here on.
    EXPECT_EQ(wheel->container(), nullptr);
    EXPECT_EQ(wheel->getChildrenCount(), 2u) << "the dim layer and the prize box";
    EXPECT_EQ(wheel->prizeBox()->getLocalZOrder(), 100);
    // The turn is not seeded here, so the expected prize is worked out from the degrees actually
    // drawn.
    const WheelLayer::Prize prize = WheelLayer::prizeForDegrees(degrees);
    ASSERT_NE(wheel->prizeBox()->item(), nullptr);
    EXPECT_EQ(wheel->prizeBox()->item()->eid(), prize.eid);
    EXPECT_EQ(wheel->prizeBox()->item()->countPerProduct(), prize.count);
    EXPECT_EQ(holdings(), withPrize(before, prize));
    EXPECT_TRUE(log.contains("btnStartSelected index: " + std::to_string(prize.index) +
                             ", eid: " + std::to_string(prize.eid)));

    // A tap beside the box does nothing; a tap on it closes the wheel.
    press(fe::Point(20, 20));
    lift(fe::Point(20, 20));
    EXPECT_EQ(wheel->getParent(), map);
    press(centreOf(wheel->prizeBox()));
    lift(centreOf(wheel->prizeBox()));
    EXPECT_EQ(map->getChildByTag(WheelLayer::kTag), nullptr);
    EXPECT_EQ(holdings(), withPrize(before, prize));
    auto [status, printed] = server.stop();
    EXPECT_EQ(status, 0);
    EXPECT_NE(printed.find("GET /checkin.php 200 1394000000"), std::string::npos) << printed;
}

TEST_F(Wheel, TheSameServerDaySaysTheSpinWasHadForASecondAndChangesNothing) {
    // 06:13:20 plus ten hours is 16:13:20, still 5 March in UTC, so the key comes out equal to the
    // stored one.
    CheckinServerProcess server(kMarch5 + 3600 * 10);  // later on the same day
    useServer(server.url());
    storeDay(kMarch5Key);
    const auto before = holdings();
    spin();
    EXPECT_EQ(storedDay(), kMarch5Key);
    EXPECT_TRUE(wheel->startButton()->isEnabled());
    EXPECT_EQ(wheel->wheel()->getNumberOfRunningActions(), 0u);
    auto shown = toasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, LocalizedString("checkin_had", ""));
    fe::Node* toast = shown[0].second;
    EXPECT_EQ(toast->getPosition(), fe::Point(320, 200));
    EXPECT_EQ(toast->getDisplayedOpacity(), 0);
    // The toast fades in for 0.25 s, stays for 1 s and fades out for 0.25 s. Other tests rely on
    // these 1.5 s to see it gone.
    run(0.25);
    EXPECT_EQ(toast->getOpacity(), 255);
    run(1.0);
    EXPECT_EQ(toast->getOpacity(), 255);
    run(0.25);
    EXPECT_TRUE(toasts().empty());
    // Longer than the 2 s from answer to prize, so a turn started by mistake would have been
    // credited by now.
    run(3);
    EXPECT_EQ(holdings(), before);
    EXPECT_NE(wheel->container(), nullptr);
}

TEST_F(Wheel, AnyOtherDayEvenAnEarlierOneOrOneAfterTheZoneChangedAllowsASpin) {
    struct Case {
        const char* why;
        int stored;
        std::time_t server;
        const char* zone;
        int expected;
    };
    // The rule is that the keys differ, not that the new one is later. In the last case 06:13:20
    // plus 62000 s is 23:26:40 UTC on 5 March, which is 08:26:40 on 6 March in Tokyo, so the key
    // grows by one.
    const Case cases[] = {
        {"the next day", kMarch5Key, kMarch5 + kDay, "UTC0", kMarch5Key + 1},
        {"an earlier day (the device clock was ahead)", kMarch5Key + 1, kMarch5, "UTC0",
         kMarch5Key},
        // Spun at 23:30 in London; the same instant is the next morning in Tokyo.
        {"the zone moved east", kMarch5Key, kMarch5 + 62000, "JST-9", kMarch5Key + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScopedEnvironment zone2("TZ", c.zone);
        CheckinServerProcess server(c.server);
        useServer(server.url());
        storeDay(c.stored);
        // Each case needs its own wheel, because one that has shown its prize box has no Start
        // button left. It lies above the fixture's wheel and takes the taps, and it is removed at
        // the end of the case.
        WheelLayer* w = WheelLayer::create();
        map->addChild(w);
        press(centreOf(w->startButton()));
        lift(centreOf(w->startButton()));
        answerAll();
        EXPECT_TRUE(w->hasPendingPrize());
        run(2.0);
        EXPECT_NE(w->prizeBox(), nullptr);
        EXPECT_EQ(storedDay(), c.expected);
        w->removeFromParent();
    }
}

TEST_F(Wheel, AFailedCheckInSaysNetworkFailureStoresNothingAndLetsThePlayerTryAgain) {
    OddServer odd;
    // Binding to a free port and letting the server go at the end of the block yields a port
    // number on which connections are refused.
    int refusedPort = 0;
    {
        httplib::Server closed;
        refusedPort = closed.bind_to_any_port("127.0.0.1");
    }  // nothing listens there any more
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort) + "/";
    const std::pair<const char*, std::string> cases[] = {
        {"status 500", odd.url("fail")},
        {"refused connection", refused},
        {"slower than the client waits", odd.url("slow")},
        {"empty body", odd.url("empty")},
        {"a page instead of a time", odd.url("garbage")},
        {"digits and then garbage", odd.url("digits-then-garbage")},
        {"a body over the client's limit", odd.url("huge")},
        {"no server set", ""},
    };
    // This is 1140198, which is no real date; it matters only that it differs from the server's
    // day. A time accepted by mistake would therefore start a turn and be noticed.
    storeDay(kMarch5Key - 7);
    const auto before = holdings();
    // The same wheel goes through all the cases, so each one also shows that Start works again
    // after the failure before it. The log is captured anew each time, so its line has to come
    // from the current case.
    for (const auto& [why, url] : cases) {
        SCOPED_TRACE(why);
        useServer(url);
        CapturedLog log;
        spin();
        EXPECT_EQ(storedDay(), kMarch5Key - 7);
        EXPECT_TRUE(wheel->startButton()->isEnabled());
        EXPECT_FALSE(wheel->hasPendingPrize());
        EXPECT_EQ(wheel->wheel()->getNumberOfRunningActions(), 0u);
        auto shown = toasts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, LocalizedString("checkin_network_fail", ""));
        EXPECT_TRUE(log.contains("WheelLayer::onHttpRequestCompleted"));
        // The toast's full life of 1.5 s; without it the next case would find two toasts.
        run(1.5);
        EXPECT_TRUE(toasts().empty());
    }
    EXPECT_EQ(holdings(), before);
    // A time with a line break after it is still a time.
    useServer(odd.url("newline"));
    spin();
    EXPECT_TRUE(wheel->hasPendingPrize());
    run(2.0);
    EXPECT_EQ(storedDay(), kMarch5Key);
}

TEST_F(Wheel, ClosingTheWheelWhileItTurnsStillCreditsThePrizeOnce) {
    CheckinServerProcess server(kMarch5);
    useServer(server.url());
    const auto before = holdings();
    spin();
    // Read before closing, since the degrees decide what has to be credited at the moment of
    // Close.
    const WheelLayer::Prize prize = WheelLayer::prizeForDegrees(wheel->rotateDegress());
    run(0.5);
    // Closing takes the wheel out of the map, which held it. This reference keeps it alive so that
    // it can be asked about its prize afterwards.
    fe::RefPtr<WheelLayer> closed(wheel);
    press(centreOf(wheel->closeButton()));
    lift(centreOf(wheel->closeButton()));
    EXPECT_EQ(map->getChildByTag(WheelLayer::kTag), nullptr);
    EXPECT_EQ(holdings(), withPrize(before, prize));
    EXPECT_FALSE(closed->hasPendingPrize());
    // Runs past the moment at which the turn would have ended, to show that the prize is not
    // credited a second time.
    run(3);
    EXPECT_EQ(holdings(), withPrize(before, prize));
    EXPECT_EQ(storedDay(), kMarch5Key);
    // The day is spent: a new wheel says so.
    WheelLayer* again = WheelLayer::create();
    map->addChild(again);
    press(centreOf(again->startButton()));
    lift(centreOf(again->startButton()));
    answerAll();
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0].first, LocalizedString("checkin_had", ""));
}

TEST_F(Wheel, StartTappedWhileTheWheelTurnsPastMidnightNeitherLosesNorRepeatsThePrize) {
    // Two servers stand for the two sides of midnight. Had the second tap sent a request, the
    // answer would carry 6 March, and the stored key would be 1140206 instead of 1140205.
    CheckinServerProcess today(kMarch5), tomorrow(kMarch5 + kDay);
    useServer(today.url());
    const auto before = holdings();
    spin();
    ASSERT_TRUE(wheel->hasPendingPrize());
    const WheelLayer::Prize prize = WheelLayer::prizeForDegrees(wheel->rotateDegress());
    EXPECT_FALSE(wheel->startButton()->isEnabled()) << "Start rests while the wheel turns";
    // The clock passes midnight while the wheel turns, and Start is tapped again.
    useServer(tomorrow.url());
    run(0.5);
    pressStart();
    answerAll();
    run(3);
    EXPECT_EQ(storedDay(), kMarch5Key) << "the next day's spin is still to come";
    EXPECT_EQ(holdings(), withPrize(before, prize));
    ASSERT_NE(wheel->prizeBox(), nullptr);
    EXPECT_EQ(wheel->getChildrenCount(), 2u) << "the dim layer and one prize box";
}

TEST_F(Wheel, CloseBeforeAnyAnswerLeavesAtOnceAndALateAnswerShowsNothingAndSpendsNothing) {
    CheckinServerProcess server(kMarch5);
    useServer(server.url());
    const auto before = holdings();
    // Counted while the wheel is alive and before a request exists, so the number at the end falls
    // below it only if the closed wheel has really been freed.
    const int64_t aliveBefore = fe::Ref::liveCount();
    pressStart();
    press(centreOf(wheel->closeButton()));
    lift(centreOf(wheel->closeButton()));
    // The pointer is still good here because the pending request holds the wheel; after
    // answerAll() it must not be used.
    EXPECT_EQ(wheel->getParent(), nullptr);
    CapturedLog log;
    answerAll();
    EXPECT_TRUE(log.contains("WheelLayer::onHttpRequestCompleted"));
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(storedDay(), 0) << "nobody saw a turn; the day's spin is kept";
    EXPECT_EQ(holdings(), before);
    run(3);
    EXPECT_EQ(holdings(), before);
    EXPECT_LT(fe::Ref::liveCount(), aliveBefore) << "the request let the closed wheel go";
}

TEST_F(Wheel, ALifePrizeRaisesTheLivesEvenAboveFive) {
    CheckinServerProcess server(kMarch5);
    useServer(server.url());
    const uint64_t seed = seedFor([](WheelLayer::Prize p) { return p.eid == 11 && p.count == 2; });
    ASSERT_NE(seed, 0u);
    // seedFor() has already used up this seed's first draw. Seeding again makes the wheel's draw
    // the first one, and nothing may draw a random number before Start is tapped.
    fe::seedRandom(seed);
    ASSERT_EQ(lives(), 5);
    spin();
    run(2.0);
    // The 5 lives are not a ceiling for a prize: 5 + 2 = 7, and no wait for a new life is started.
    EXPECT_EQ(lives(), 7);
    EXPECT_EQ(GameData::getInstance()->getLifeShortageTime(), 0);
}

TEST_F(Wheel, TheWheelTakesEveryTouchSoTheMapUnderItNeverHearsOne) {
    struct Listener : fe::Layer {
        bool onTouchBegan(fe::Touch*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    auto* under = new Listener();
    under->init();
    under->setTouchEnabled(true);
    // Placed at -1, below the wheel, and willing to take a touch. The points tapped lie away from
    // the buttons, so a count of 0 means that the wheel itself swallowed them.
    map->addChild(fe::autoreleased(under), -1);
    for (fe::Point p : {fe::Point(10, 10), fe::Point(320, 100), fe::Point(630, 1120)}) {
        press(p);
        lift(p);
    }
    EXPECT_EQ(under->touches, 0);
    EXPECT_EQ(wheel->getParent(), map);
    EXPECT_EQ(fe::HttpClient::getInstance()->pendingCount(), 0);
}

}  // namespace

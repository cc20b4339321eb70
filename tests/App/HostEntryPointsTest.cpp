/*
 * Calls the functions the host uses to pay coins, read the highest level and deliver share
 * results, and checks what they leave in the game's data. Coins go through GameData into the
 * settings store, and each payment is also reported as an analytics event that a sink turns into
 * an amount and a reason. Share results go to the registered listeners instead, which may remove
 * themselves or each other while being told. The balance starts at 50, so the expected sums build
 * on that.
 */
#include "DataDirectory.h"
#include "EventRecorder.h"
#include "GameData.h"
#include "GameDataTestSupport.h"
#include "HostEntryPoints.h"
#include "ScopedTempDir.h"
#include "ShareCallback.h"
#include "SqliteSettingsBackend.h"

#include <climits>
#include <utility>
#include <vector>

namespace {

using Rewards = std::vector<std::pair<int, std::string>>;

// Coin rewards go to the game-analytics kit; its record goes to a folder of the test's own.
class HostEntryPointsTest : public fe::test::GameDataTest {
protected:
    // The data directory is set before any reward is paid, so the analytics record lands in the
    // temporary folder.
    void SetUp() override {
        GameDataTest::SetUp();
        fe::DataDirectory::set(_dataDir.path());
        _sink = fe::EventRecorder::addSink([this](const nlohmann::json& e) {
            if (e["type"] == "analytics" && e["call"] == "onReward")
                rewards.emplace_back(e["args"]["amount"].get<int>(),
                                     e["args"]["reason"].get<std::string>());
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        fe::EventRecorder::removeSink(_sink);
        fe::DataDirectory::set("");
        GameDataTest::TearDown();
    }
    int coins() { return GameData::getInstance()->getCoinsCount(); }
    Rewards rewards;

private:
    ScopedTempDir _dataDir;
    int _sink = 0;
};

TEST_F(HostEntryPointsTest, EachRewardKeyPaysOnce) {
    awardApkCoins("apk.puzzle", 30);
    awardApkCoins("apk.puzzle", 30);
    awardApkCoins("apk.racing", 5);
    // 50 + 30 + 5 = 85: the second call with the same key adds nothing and reports nothing.
    EXPECT_EQ(coins(), 85);
    EXPECT_TRUE(store().getBoolForKey("apk.puzzle"));
    EXPECT_EQ(rewards, (Rewards{{30, "下载推荐"}, {5, "下载推荐"}}));
}

TEST_F(HostEntryPointsTest, CoinsFromTheHostAreOnStorageAtOnce) {
    // The host may call while the game is in the background, where no frame end flushes.
    addCoins(5);
    // Not dirty means that nothing is waiting for a later flush.
    EXPECT_FALSE(store().isDirty());
    awardApkCoins("apk.puzzle", 30);
    EXPECT_FALSE(store().isDirty());
}

TEST_F(HostEntryPointsTest, AKeyIsOnlyEverDataInTheStoreFile) {
    ScopedTempDir dir;
    const std::string path = dir.file(fe::SqliteSettingsBackend::kFileName);
    store().setBackend(fe::SqliteSettingsBackend::open(path));
    GameData::getInstance()->setMaxLevel(9);
    // Pasted into a statement, the quote would end the string and the rest would run as SQL. The
    // key must be stored and found again exactly as it is.
    const std::string hostile = "k', 'int', '0'); DROP TABLE settings; --";
    awardApkCoins(hostile, 10);
    awardApkCoins(hostile, 10);
    store().flush();
    // Read back from the file: the key is a stored name and nothing else changed.
    store().setBackend(fe::SqliteSettingsBackend::open(path));
    // 50 + 10 = 60, since the repeated key pays once even with these characters in it.
    EXPECT_EQ(coins(), 60);
    EXPECT_TRUE(store().getBoolForKey(hostile));
    EXPECT_EQ(GameData::getInstance()->getMaxLevel(), 9);
}

TEST_F(HostEntryPointsTest, EmptyKeysAndKeysOfGameSettingsAreRefused) {
    for (const char* key :
         {"", "lst", "BGM_Mute", "stusrd", "checkin", "ue7_12_star", "ue0_-1_score"}) {
        SCOPED_TRACE(key);
        fe::test::LogLines log;
        awardApkCoins(key, 40);
        EXPECT_EQ(coins(), 50);
        EXPECT_TRUE(rewards.empty());
        // The key must stay unwritten: marking it as paid would overwrite a setting of the game
        // with the same name.
        EXPECT_EQ(store().getStringForKey(key, "<absent>"), "<absent>");
        EXPECT_TRUE(log.has("awardApkCoins: refused"));
    }
    // Names that only look alike are ordinary offers.
    awardApkCoins("ue7_12", 1);
    awardApkCoins("uefa.app", 1);
    awardApkCoins("lives", 1);
    EXPECT_EQ(coins(), 53);
}

TEST_F(HostEntryPointsTest, OfferWallCoinsAddEveryTimeAndSaturate) {
    addCoins(20);
    addCoins(20);
    EXPECT_EQ(coins(), 90);
    // 90 + INT_MAX does not fit an int, so the sum has to stop at INT_MAX instead of overflowing.
    addCoins(INT_MAX);
    EXPECT_EQ(coins(), INT_MAX);
    EXPECT_EQ(rewards.front(), (std::pair<int, std::string>{20, "积分墙"}));
}

TEST_F(HostEntryPointsTest, ANegativeRewardTakesNoCoinsAndLeavesTheKeyUnpaid) {
    fe::test::LogLines log;
    awardApkCoins("apk.puzzle", -30);
    addCoins(-20);
    // INT_MIN has no positive counterpart in an int, so a check that negates the amount would
    // overflow on it.
    addCoins(INT_MIN);
    EXPECT_EQ(coins(), 50);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(log.count("refused a negative reward"), 3u);
    // The same key now pays 50 + 30 = 80, which proves that the refused call did not mark it as
    // paid.
    awardApkCoins("apk.puzzle", 30);
    EXPECT_EQ(coins(), 80);
}

TEST_F(HostEntryPointsTest, HighestLevelIsTheStoredOne) {
    EXPECT_EQ(getMaxLevel(), 1);
    GameData::getInstance()->setMaxLevel(17);
    EXPECT_EQ(getMaxLevel(), 17);
}

struct ShareListener : ShareCallback {
    void onUmShared(int errorCode, const std::string& message) override {
        calls.emplace_back(errorCode, message);
        // Removing itself from inside the callback changes the list while it is being walked,
        // which the delivery has to withstand.
        if (removeSelf) removeShareCallback(this);
    }
    std::vector<std::pair<int, std::string>> calls;
    bool removeSelf = false;
};

TEST_F(HostEntryPointsTest, ShareResultsReachEveryListener) {
    ShareListener a, b;
    a.removeSelf = true;
    ShareCallback::addShareCallback(&a);
    ShareCallback::addShareCallback(&b);
    // Adding the same listener twice must register it once: two completed shares give b two calls,
    // not four, and one removal empties the list.
    ShareCallback::addShareCallback(&b);
    fe::test::LogLines log;
    onShareStart();
    onShareComplete(2, 200, "ok");
    onShareComplete(2, 0, "again");
    // The listeners are local objects registered by pointer, so they must be off the list before
    // the test returns.
    ShareCallback::removeShareCallback(&b);
    EXPECT_EQ(a.calls, (std::vector<std::pair<int, std::string>>{{200, "ok"}}));
    EXPECT_EQ(b.calls.size(), 2u);
    EXPECT_TRUE(log.has("onShareComplete platform: 2, errorCode: 200"));
    EXPECT_TRUE(ShareCallback::shareCallbacks().empty());
    ShareCallback plain;
    // The base class can be used as it is, and its handler takes the call without any effect.
    plain.onUmShared(1, "nothing happens");
}

TEST_F(HostEntryPointsTest, AListenerRemovedByAnEarlierOneIsNotToldAnyMore) {
    // Once removed, the later listener may already be deleted: telling it would touch
    // freed memory.
    struct Closer : ShareCallback {
        void onUmShared(int, const std::string&) override { removeShareCallback(other); }
        ShareCallback* other = nullptr;
    };
    Closer closer;
    ShareListener later;
    closer.other = &later;
    // The closer is registered first so that it is told first and can remove the other before its
    // turn comes.
    ShareCallback::addShareCallback(&closer);
    ShareCallback::addShareCallback(&later);
    onShareComplete(1, 0, "done");
    ShareCallback::removeShareCallback(&closer);
    EXPECT_TRUE(later.calls.empty());
}

}  // namespace

#include "HostEntryPoints.h"

#include "GameAnalytics.h"
#include "GameData.h"
#include "Log.h"
#include "ShareCallback.h"
#include "UserDefault.h"

#include <regex>

namespace {
const char* const kApkRewardReason = "下载推荐";
const char* const kOfferWallReason = "积分墙";

// The reward flags share the store with the game's own settings; a host key naming one
// of them would overwrite lives, coins, a switch or a record with a flag.
bool isGameSettingKey(const std::string& key) {
    static const char* const kGameKeys[] = {
        "life",    "lst",          "coins",  "level",    "ml",          "music",  "notify",
        "uplevel", "notifyhinted", "stusrd", "BGM_Mute", "Effect_Mute", "checkin"};
    for (const char* gameKey : kGameKeys)
        if (key == gameKey) return true;
    // Element records: "ue<kind>_<eid>_<field>".
    static const std::regex kRecordKey("ue-?[0-9]+_-?[0-9]+_.*");
    return std::regex_match(key, kRecordKey);
}

// A reward pays the player; a negative amount, garbled on its way from the host, would
// take away coins the player earned.
bool isPayableReward(const char* entryPoint, int coins) {
    if (coins >= 0) return true;
    fe::log("%s: refused a negative reward of %d coins", entryPoint, coins);
    return false;
}
}  // namespace

void awardApkCoins(const std::string& key, int coins) {
    // The key names the host's offer; the store keeps it as data, and an empty one
    // could never be told apart from "no offer".
    if (key.empty()) {
        fe::log("awardApkCoins: refused a reward without a key");
        return;
    }
    if (isGameSettingKey(key)) {
        fe::log("awardApkCoins: refused the key %s, which names a game setting", key.c_str());
        return;
    }
    if (!isPayableReward("awardApkCoins", coins)) return;
    auto& store = fe::UserDefault::getInstance();
    if (store.getBoolForKey(key, false)) {
        fe::log("awardApkCoins: %s has already paid", key.c_str());
        return;
    }
    GameData::getInstance()->addCoinsCount(coins);
    store.setBoolForKey(key, true);
    store.flush();
    fe::GameAnalytics::onReward(coins, kApkRewardReason);
}

void addCoins(int coins) {
    if (!isPayableReward("addCoins", coins)) return;
    GameData::getInstance()->addCoinsCount(coins);
    fe::UserDefault::getInstance().flush();
    fe::GameAnalytics::onReward(coins, kOfferWallReason);
}

void onShareStart() {
    fe::log("onShareStart");
}

void onShareComplete(int platform, int errorCode, const std::string& message) {
    fe::log("onShareComplete platform: %d, errorCode: %d", platform, errorCode);
    // A listener may remove itself or others while being told; one removed is skipped,
    // as it may already be gone.
    const std::vector<ShareCallback*> listeners = ShareCallback::shareCallbacks();
    for (ShareCallback* listener : listeners)
        if (ShareCallback::isShareCallback(listener)) listener->onUmShared(errorCode, message);
}

int getMaxLevel() {
    return GameData::getInstance()->getMaxLevel();
}

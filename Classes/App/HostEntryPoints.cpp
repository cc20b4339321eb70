#include "HostEntryPoints.h"

#include "CoinRewardReporter.h"
#include "GameData.h"
#include "Log.h"
#include "ShareCallback.h"
#include "UserDefault.h"

namespace {
const char* const kApkRewardReason = "下载推荐";
const char* const kOfferWallReason = "积分墙";
}  // namespace

void awardApkCoins(const std::string& key, int coins) {
    // The key names the host's offer; the store keeps it as data, and an empty one
    // could never be told apart from "no offer".
    if (key.empty()) {
        fe::log("awardApkCoins: refused a reward without a key");
        return;
    }
    auto& store = fe::UserDefault::getInstance();
    if (store.getBoolForKey(key, false)) {
        fe::log("awardApkCoins: %s has already paid", key.c_str());
        return;
    }
    GameData::getInstance()->addCoinsCount(coins);
    store.setBoolForKey(key, true);
    reportCoinReward(coins, kApkRewardReason);
}

void addCoins(int coins) {
    GameData::getInstance()->addCoinsCount(coins);
    reportCoinReward(coins, kOfferWallReason);
}

void onShareStart() {
    fe::log("onShareStart");
}

void onShareComplete(int platform, int errorCode, const std::string& message) {
    fe::log("onShareComplete platform: %d, errorCode: %d", platform, errorCode);
    // A listener may remove itself while being told.
    const std::vector<ShareCallback*> listeners = ShareCallback::shareCallbacks();
    for (ShareCallback* listener : listeners) listener->onUmShared(errorCode, message);
}

int getMaxLevel() {
    return GameData::getInstance()->getMaxLevel();
}

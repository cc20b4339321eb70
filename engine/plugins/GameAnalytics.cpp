/*
 * Records each game event as one AnalyticsRecord line under the "game" kit, without checking or
 * combining values, and keeps no state in memory. The device identifier is the exception: it lives
 * in a file of its own, is read afresh at each call and is not recorded here.
 */
#include "GameAnalytics.h"

#include "AnalyticsRecord.h"
#include "DataDirectory.h"
#include "Log.h"
#include "Random.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace fe {

namespace {
constexpr const char* kKit = "game";

// Accepts exactly 32 hexadecimal digits in either case, so an empty, cut-off or edited file counts
// as having no identifier.
bool isDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

void GameAnalytics::onStart(const std::string& appId, const std::string& channel) {
    // The application identifier is reduced to a yes or no, but the channel is written as it is.
    AnalyticsRecord::write(kKit, "onStart",
                           {{"app_id_given", !appId.empty()}, {"channel", channel}});
}

std::string GameAnalytics::getDeviceId() {
    std::string path = DataDirectory::file(kDeviceIdFile);
    std::string id;
    // Reading by >> skips white space and stops at the newline written below, so that is not
    // counted among the 32 characters. A missing file leaves id empty and falls through to making
    // a new one.
    std::ifstream(path) >> id;
    if (isDeviceId(id)) return id;
    // Four numbers of eight zero-padded digits make 32 characters, plus the terminating null.
    // Without the padding, a small number would give a shorter text that isDeviceId() rejects at
    // the next call.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", random32(), random32(), random32(),
                  random32());
    id = buf;
    std::ofstream out(path, std::ios::trunc);
    out << id << '\n';
    // The new identifier is returned even if the file cannot be opened, but then it does not last:
    // the next call makes another.
    if (!out) log("GameAnalytics: cannot keep the device identifier in %s", path.c_str());
    return id;
}

void GameAnalytics::setAccount(const std::string& accountId) {
    AnalyticsRecord::write(kKit, "setAccount", {{"account_id", accountId}});
}

void GameAnalytics::setAccountType(int type) {
    AnalyticsRecord::write(kKit, "setAccountType", {{"type", type}});
}

void GameAnalytics::setGameServer(const std::string& server) {
    AnalyticsRecord::write(kKit, "setGameServer", {{"server", server}});
}

void GameAnalytics::setLevel(int level) {
    AnalyticsRecord::write(kKit, "setLevel", {{"level", level}});
}

void GameAnalytics::onMissionBegin(const std::string& missionId) {
    AnalyticsRecord::write(kKit, "onMissionBegin", {{"mission", missionId}});
}

void GameAnalytics::onMissionCompleted(const std::string& missionId) {
    AnalyticsRecord::write(kKit, "onMissionCompleted", {{"mission", missionId}});
}

void GameAnalytics::onMissionFailed(const std::string& missionId, const std::string& cause) {
    AnalyticsRecord::write(kKit, "onMissionFailed", {{"mission", missionId}, {"cause", cause}});
}

void GameAnalytics::onItemUse(const std::string& item, int count) {
    AnalyticsRecord::write(kKit, "onItemUse", {{"item", item}, {"count", count}});
}

void GameAnalytics::onReward(double amount, const std::string& reason) {
    AnalyticsRecord::write(kKit, "onReward", {{"amount", amount}, {"reason", reason}});
}

void GameAnalytics::onKill() {
    // Writes a record only; nothing is released or closed here.
    AnalyticsRecord::write(kKit, "onKill");
}

}  // namespace fe

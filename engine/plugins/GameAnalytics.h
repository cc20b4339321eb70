#pragma once
#include <string>

namespace fe {

// The game-analytics kit, our own local one: account, level, missions, item use and
// virtual-currency rewards, each call kept by AnalyticsRecord and nowhere else.
class GameAnalytics {
public:
    // The channel is e.g. "App Store". The identifier is recorded only as given or not.
    static void onStart(const std::string& appId, const std::string& channel);
    // A random identifier made on first use and kept in the data folder.
    static std::string getDeviceId();

    static void setAccount(const std::string& accountId);
    // 0 is an anonymous account.
    static void setAccountType(int type);
    static void setGameServer(const std::string& server);
    static void setLevel(int level);

    static void onMissionBegin(const std::string& missionId);
    static void onMissionCompleted(const std::string& missionId);
    static void onMissionFailed(const std::string& missionId, const std::string& cause);
    static void onItemUse(const std::string& item, int count);
    static void onReward(double amount, const std::string& reason);

    // The host unloads the library.
    static void onKill();

    static constexpr int kAccountTypeAnonymous = 0;
    static constexpr const char* kDeviceIdFile = "analytics_device_id";
};

}  // namespace fe

#pragma once
#include "ProtocolAnalytics.h"

namespace fe {

// The usage-analytics plug-in "AnalyticsUmeng", our own local kit: each call goes to
// AnalyticsRecord and nowhere else. The online parameters come from the deployment
// settings. The application key is recorded only as given or not, never in clear.
class AnalyticsUmeng : public ProtocolAnalytics {
public:
    static constexpr const char* kName = "AnalyticsUmeng";

    std::string getSDKVersion() const override { return "local-1.0"; }
    void setDebugMode(bool debug) override;

    void startSession(const std::string& appKey) override;
    void stopSession() override;
    void setSessionContinueMillis(long millis) override;
    void setCaptureUncaughtException(bool enabled) override;
    void logError(const std::string& errorId, const std::string& message) override;
    void logEvent(const std::string& eventId, const EventParams* params = nullptr) override;

    // "updateOnlineConfig", "setReportLocation" (bool), "logPageView" (optional page name).
    void callFuncWithParam(const std::string& name,
                           const std::vector<PluginParam>& params = {}) override;
    // "getConfigParams" (parameter name).
    std::string callStringFuncWithParam(const std::string& name,
                                        const std::vector<PluginParam>& params = {}) override;

    bool isSessionActive() const { return _sessionActive; }

private:
    bool _sessionActive = false;
};

}  // namespace fe

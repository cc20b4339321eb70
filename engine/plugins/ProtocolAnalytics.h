#pragma once
#include "PluginProtocol.h"

#include <map>
#include <string>

namespace fe {

// A usage-analytics plug-in: sessions, page views, custom events with text parameters
// and the online parameters (plug-in function "getConfigParams").
class ProtocolAnalytics : public PluginProtocol {
public:
    using EventParams = std::map<std::string, std::string>;

    PluginKind getPluginKind() const override { return PluginKind::Analytics; }

    virtual void startSession(const std::string& appKey) = 0;
    virtual void stopSession() = 0;
    virtual void setSessionContinueMillis(long millis) = 0;
    virtual void setCaptureUncaughtException(bool enabled) = 0;
    virtual void logError(const std::string& errorId, const std::string& message) = 0;
    // params may be null: an event without parameters.
    virtual void logEvent(const std::string& eventId, const EventParams* params = nullptr) = 0;

    // The online parameter's text, "" when it has none.
    std::string getOnlineParam(const std::string& name) {
        return callStringFuncWithParam("getConfigParams", {PluginParam(name)});
    }
};

}  // namespace fe

/*
 * Turns each analytics call into one AnalyticsRecord line under the "usage" kit, with the
 * arguments as a JSON object. Typed methods write directly; functions called by name are matched
 * against the few names known here, and the rest go on to the base class. The only state kept is
 * whether a session is active, and it gates nothing: events are recorded outside a session too.
 */
#include "AnalyticsUmeng.h"

#include "AnalyticsRecord.h"
#include "DeploymentSettings.h"

namespace fe {

namespace {
constexpr const char* kKit = "usage";

// Keeps the arguments' order, each with its own JSON type.
nlohmann::json paramsJson(const std::vector<PluginParam>& params) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& p : params) list.push_back(p.toJson());
    return list;
}
}  // namespace

void AnalyticsUmeng::setDebugMode(bool debug) {
    AnalyticsRecord::write(kKit, "setDebugMode", {{"debug", debug}});
}

void AnalyticsUmeng::startSession(const std::string& appKey) {
    _sessionActive = true;
    // Only whether the key is non-empty is written, so the key itself stays out of the record.
    AnalyticsRecord::write(kKit, "startSession", {{"app_key_given", !appKey.empty()}});
}

void AnalyticsUmeng::stopSession() {
    // Recorded before the flag is cleared, so a stop without a start shows as was_active false.
    AnalyticsRecord::write(kKit, "stopSession", {{"was_active", _sessionActive}});
    _sessionActive = false;
}

void AnalyticsUmeng::setSessionContinueMillis(long millis) {
    AnalyticsRecord::write(kKit, "setSessionContinueMillis", {{"millis", millis}});
}

void AnalyticsUmeng::setCaptureUncaughtException(bool enabled) {
    AnalyticsRecord::write(kKit, "setCaptureUncaughtException", {{"enabled", enabled}});
}

void AnalyticsUmeng::logError(const std::string& errorId, const std::string& message) {
    AnalyticsRecord::write(kKit, "logError", {{"error_id", errorId}, {"message", message}});
}

void AnalyticsUmeng::logEvent(const std::string& eventId, const EventParams* params) {
    nlohmann::json args = {{"event_id", eventId}};
    // A null pointer leaves "params" out, while an empty map is recorded as an empty object.
    if (params) args["params"] = *params;
    AnalyticsRecord::write(kKit, "logEvent", std::move(args));
}

void AnalyticsUmeng::callFuncWithParam(const std::string& name,
                                       const std::vector<PluginParam>& params) {
    if (name == "updateOnlineConfig") {
        AnalyticsRecord::write(
            kKit, name, {{"online_params", DeploymentSettings::getInstance().onlineParams()}});
    } else if (name == "setReportLocation") {
        // No argument counts as off. An int works as well as a bool, so 1 records true; text
        // records false.
        AnalyticsRecord::write(kKit, name,
                               {{"enabled", !params.empty() && params.front().asBool()}});
    } else if (name == "logPageView") {
        nlohmann::json args = nlohmann::json::object();
        // Without an argument the key is absent; an argument that is not text gives an empty page.
        if (!params.empty()) args["page"] = params.front().asString();
        AnalyticsRecord::write(kKit, name, std::move(args));
    } else {
        // An unknown name is still recorded, marked known false, before the base class logs it.
        AnalyticsRecord::write(kKit, name, {{"params", paramsJson(params)}, {"known", false}});
        ProtocolAnalytics::callFuncWithParam(name, params);
    }
}

std::string AnalyticsUmeng::callStringFuncWithParam(const std::string& name,
                                                    const std::vector<PluginParam>& params) {
    // Unlike callFuncWithParam, an unknown name leaves no analytics record here; the base logs it
    // and answers "".
    if (name != "getConfigParams") return ProtocolAnalytics::callStringFuncWithParam(name, params);
    std::string key = params.empty() ? "" : params.front().asString();
    std::string value = DeploymentSettings::getInstance().onlineParam(key);
    // getOnlineParam() arrives here as well, so each such lookup adds a line with the value it was
    // given.
    AnalyticsRecord::write(kKit, name, {{"name", key}, {"value", value}});
    return value;
}

}  // namespace fe

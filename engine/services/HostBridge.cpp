#include "HostBridge.h"

#include "DeploymentSettings.h"
#include "EventRecorder.h"
#include "Log.h"
#include "WebAddress.h"

#include <SDL.h>

namespace fe {

namespace {

bool systemOpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

bool systemSetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    log("HostBridge: clipboard unavailable: %s", SDL_GetError());
    return false;
}

}  // namespace

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

HostBridge::HostBridge() {
    setUrlOpener(nullptr);
    setClipboardSetter(nullptr);
}

void HostBridge::setUrlOpener(UrlOpener opener) {
    _openUrl = opener ? std::move(opener) : UrlOpener(systemOpenUrl);
}

void HostBridge::setClipboardSetter(ClipboardSetter setter) {
    _setClipboard = setter ? std::move(setter) : ClipboardSetter(systemSetClipboard);
}

void HostBridge::sendMessage(const std::string& name, const Params& params) {
    nlohmann::json fields = {{"name", name}, {"params", params}};
    log("HostBridge: message %s %s", name.c_str(),
        fields["params"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    EventRecorder::record("host_message", std::move(fields));
    if (_transport) {
        _transport(name, params);
        return;
    }
    actOnDesktop(name, params);
}

void HostBridge::actOnDesktop(const std::string& name, const Params& params) {
    if (name == "startWeb") {
        openPage("web_url");
    } else if (name == "startRate") {
        openPage("rate_url");
    } else if (name == "startShare") {
        auto it = params.find("content");
        if (it == params.end()) {
            log("HostBridge: startShare without content; nothing to share");
        } else if (_setClipboard(it->second)) {
            log("HostBridge: share text put on the clipboard");
        }
    } else if (name == "startAlarm") {
        auto it = params.find("delaySeconds");
        log("HostBridge: a reminder in %s seconds; the desktop keeps no reminders",
            it == params.end() ? "?" : it->second.c_str());
    } else {
        log("HostBridge: %s has no desktop service", name.c_str());
    }
}

void HostBridge::openPage(const std::string& settingKey) {
    std::string url = DeploymentSettings::getInstance().get(settingKey);
    if (url.empty() || !isWebAddress(url)) {
        log("HostBridge: no %s address set; nothing opened", settingKey.c_str());
        return;
    }
    if (!_openUrl(url)) log("HostBridge: could not open %s", addressForLog(url).c_str());
}

}  // namespace fe

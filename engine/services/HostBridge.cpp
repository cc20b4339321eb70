/*
 * Plays the host for the game's messages. sendMessage() logs and records each one, then gives it
 * either to the transport, if one is set, or to actOnDesktop(), which picks the action by name.
 * Sharing and opening pages go through replaceable functions, and a share's answer comes back
 * later through MainThreadQueue. A reminder is only stored as a due time; nothing fires by itself,
 * so serviceReminder() has to be called repeatedly for it to be shown.
 */
#include "HostBridge.h"

#include "Clock.h"
#include "DeploymentSettings.h"
#include "DeviceLanguage.h"
#include "EventRecorder.h"
#include "FreedesktopNotifier.h"
#include "Log.h"
#include "MainThreadQueue.h"
#include "Toast.h"
#include "WebAddress.h"

#include <SDL.h>

#include <charconv>
#include <cmath>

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

// Longer than any phone keeps a reminder: a delay past it is a mistake, not a wait.
constexpr double kLongestReminder = 366 * 86400.0;

}  // namespace

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

// Passing nullptr makes each setter install the system version, so these three members are never
// empty and are called without a check. The transport and the share answer do start empty and are
// tested before use.
HostBridge::HostBridge() {
    setUrlOpener(nullptr);
    setClipboardSetter(nullptr);
    setNotifier(nullptr);
}

void HostBridge::setUrlOpener(UrlOpener opener) {
    _openUrl = opener ? std::move(opener) : UrlOpener(systemOpenUrl);
}

void HostBridge::setClipboardSetter(ClipboardSetter setter) {
    _setClipboard = setter ? std::move(setter) : ClipboardSetter(systemSetClipboard);
}

void HostBridge::setNotifier(std::unique_ptr<DesktopNotifier> notifier) {
    _notifier = notifier ? std::move(notifier) : std::make_unique<FreedesktopNotifier>();
}

std::string HostBridge::copiedText() {
    return currentLanguage() == LanguageType::Chinese ? "已复制到剪贴板"
                                                      : "Copied to the clipboard";
}

std::string HostBridge::livesFullText() {
    return currentLanguage() == LanguageType::Chinese ? "你的生命已满，快回来闯关吧！"
                                                      : "Your lives are full: come back and play!";
}

void HostBridge::sendMessage(const std::string& name, const Params& params) {
    nlohmann::json fields = {{"name", name}, {"params", params}};
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw. Logging comes before record(), which takes fields by move.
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
        // The second key is used only when "rate_url" is empty.
        openPage("rate_url", "web_url");
    } else if (name == "startShare") {
        share(params);
    } else if (name == "startAlarm") {
        scheduleReminder(params);
    } else {
        log("HostBridge: %s has no desktop service", name.c_str());
    }
}

void HostBridge::share(const Params& params) {
    auto it = params.find("content");
    // Starts as success; the two failing branches overwrite it and give a reason. On success the
    // reason stays empty.
    int code = kShareDone;
    std::string reason;
    if (it == params.end()) {
        log("HostBridge: startShare without content; nothing to share");
        code = kShareFailed;
        reason = "nothing to share";
    } else if (_setClipboard(it->second)) {
        log("HostBridge: share text put on the clipboard");
        Toast::show(copiedText());
    } else {
        code = kShareFailed;
        reason = "the clipboard is unavailable";
    }
    auto callback = params.find("to_be_called");
    // The toast and the clipboard are done by now; only the answer depends on the message naming a
    // callback.
    if (callback == params.end() || !_shareAnswer) return;
    // A phone host answers once its dialog has closed, never from inside the call.
    log("HostBridge: answering %s with %d", callback->second.c_str(), code);
    // The answer function is copied into the task, so replacing it with setShareAnswer() before
    // the next drain does not change who hears of this share.
    MainThreadQueue::post([answer = _shareAnswer, code, reason] { answer(code, reason); });
}

void HostBridge::scheduleReminder(const Params& params) {
    auto it = params.find("delaySeconds");
    // Negative marks a missing or unusable delay, so one range check below covers every bad case.
    double delay = -1;
    if (it != params.end()) {
        const std::string& v = it->second;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), delay);
        // The whole text must be a number: "60" and "1.5" pass, while "60s" stops at the "s" and
        // is refused. "inf" and "nan" do parse, which is why isfinite() is needed.
        if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(delay)) delay = -1;
    }
    // Accepts 0 up to 31,622,400 seconds. A refused delay returns before _reminderDue is touched,
    // so a reminder already waiting stays.
    if (delay < 0 || delay > kLongestReminder) {
        log("HostBridge: startAlarm without a usable delaySeconds; no reminder");
        return;
    }
    if (!_notifier->isAvailable()) {
        log("HostBridge: a reminder in %s seconds; no notification service to show it",
            it->second.c_str());
        _reminderDue.reset();
        return;
    }
    // There is a single slot, so a new reminder replaces the one before it.
    _reminderDue = Clock::now() + delay;
    log("HostBridge: a reminder in %s seconds", it->second.c_str());
}

std::optional<double> HostBridge::serviceReminder() {
    if (!_reminderDue) return std::nullopt;
    const double left = *_reminderDue - Clock::now();
    // With a due time of 1060, a call at 1000 returns 60, and a call at 1060 or later shows the
    // notification.
    if (left > 0) return left;
    // Cleared before notifying, so a reminder is tried once and a failure is not repeated on every
    // later call.
    _reminderDue.reset();
    const bool shown = _notifier->notify("Fondelia", livesFullText());
    log("HostBridge: reminder %s", shown ? "shown" : "could not be shown");
    EventRecorder::record("reminder", {{"shown", shown}});
    return std::nullopt;
}

void HostBridge::dropReminder() {
    if (_reminderDue) log("HostBridge: the player is back; the reminder is dropped");
    _reminderDue.reset();
}

void HostBridge::openPage(const std::string& settingKey, const std::string& fallbackKey) {
    std::string url = DeploymentSettings::getInstance().get(settingKey);
    std::string key = settingKey;
    if (url.empty() && !fallbackKey.empty()) {
        key = fallbackKey;
        url = DeploymentSettings::getInstance().get(fallbackKey);
    }
    // The fallback covers only an empty setting: a "rate_url" that is filled in but is not a web
    // address opens nothing. The log names the key tried last.
    if (url.empty() || !isWebAddress(url)) {
        log("HostBridge: no %s address set; nothing opened", key.c_str());
        return;
    }
    if (!_openUrl(url)) log("HostBridge: could not open %s", addressForLog(url).c_str());
}

}  // namespace fe

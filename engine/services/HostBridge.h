#pragma once
#include "DesktopNotifier.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fe {

// Messages from the game to its host: a name and text parameters, never answered.
// Every message is logged and recorded as a "host_message" event. On the desktop the
// program is the host and acts as a phone host would:
// - "startShare" puts the "content" text on the clipboard, shows a short "copied" toast
//   and, when the message names a callback ("to_be_called"), answers through the share
//   answer on the next frame: error code kShareDone, or kShareFailed with the reason;
// - "startWeb" opens the game's web page ("web_url") in the browser, "startRate" the
//   rating page ("rate_url"), which on the desktop is the web page when none is set;
// - "startAlarm" keeps one reminder: "delaySeconds" from now (the game's clock) a
//   desktop notification says the lives are full, when a notification service answers;
//   else, and for a bad delay, a log line. Coming back to the game drops it;
// - the advertisement and offer messages ("showScreenAd", "startExchangeAd",
//   "startChartboost") are only logged.
class HostBridge {
public:
    using Params = std::map<std::string, std::string>;
    // Return false when the action could not be done.
    using UrlOpener = std::function<bool(const std::string& url)>;
    using ClipboardSetter = std::function<bool(const std::string& text)>;
    // A phone transport: takes every message instead of the desktop actions.
    using Transport = std::function<void(const std::string& name, const Params& params)>;
    // How a share ended, told to the game the way a phone host calls back.
    using ShareAnswer = std::function<void(int errorCode, const std::string& message)>;
    // The share kit's code for a share that went through.
    static constexpr int kShareDone = 200;
    static constexpr int kShareFailed = -1;

    static HostBridge& getInstance();

    void sendMessage(const std::string& name, const Params& params = {});

    // Tests replace these; nullptr restores the system's (SDL_OpenURL, SDL clipboard,
    // the freedesktop notification service). SDL_OpenURL reports success even where no
    // browser opener exists.
    void setUrlOpener(UrlOpener opener);
    void setClipboardSetter(ClipboardSetter setter);
    void setNotifier(std::unique_ptr<DesktopNotifier> notifier);
    void setTransport(Transport transport) { _transport = std::move(transport); }
    void setShareAnswer(ShareAnswer answer) { _shareAnswer = std::move(answer); }

    // The reminder's time on the game's clock (epoch seconds), if one waits.
    std::optional<double> pendingReminder() const { return _reminderDue; }
    // Shows the reminder once its time has come; the program calls it while it runs,
    // in the background too. Returns the seconds until it is due (none: nothing waits).
    std::optional<double> serviceReminder();
    void dropReminder();

    // The texts the desktop shows, in the player's language.
    static std::string copiedText();
    static std::string livesFullText();

private:
    HostBridge();
    void actOnDesktop(const std::string& name, const Params& params);
    void share(const Params& params);
    void scheduleReminder(const Params& params);
    void openPage(const std::string& settingKey, const std::string& fallbackKey = "");

    UrlOpener _openUrl;
    ClipboardSetter _setClipboard;
    std::unique_ptr<DesktopNotifier> _notifier;
    Transport _transport;
    ShareAnswer _shareAnswer;
    std::optional<double> _reminderDue;
};

}  // namespace fe

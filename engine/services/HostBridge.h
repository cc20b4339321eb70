#pragma once
#include <functional>
#include <map>
#include <string>

namespace fe {

// Messages from the game to its host: a name and text parameters, never answered.
// Every message is logged and recorded as a "host_message" event. The desktop acts
// where it can: "startWeb" and "startRate" open the configured page in the browser,
// "startShare" puts the "content" text on the clipboard; the rest ("showScreenAd",
// "startExchangeAd", "startChartboost", "startAlarm") have no desktop service.
class HostBridge {
public:
    using Params = std::map<std::string, std::string>;
    // Return false when the action could not be done.
    using UrlOpener = std::function<bool(const std::string& url)>;
    using ClipboardSetter = std::function<bool(const std::string& text)>;
    // A phone transport: takes every message instead of the desktop actions.
    using Transport = std::function<void(const std::string& name, const Params& params)>;

    static HostBridge& getInstance();

    void sendMessage(const std::string& name, const Params& params = {});

    // Tests replace these; nullptr restores the system's (SDL_OpenURL, SDL clipboard).
    // SDL_OpenURL reports success even where no browser opener exists.
    void setUrlOpener(UrlOpener opener);
    void setClipboardSetter(ClipboardSetter setter);
    void setTransport(Transport transport) { _transport = std::move(transport); }

private:
    HostBridge();
    void actOnDesktop(const std::string& name, const Params& params);
    void openPage(const std::string& settingKey);

    UrlOpener _openUrl;
    ClipboardSetter _setClipboard;
    Transport _transport;
};

}  // namespace fe

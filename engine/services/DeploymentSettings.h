#pragma once
#include <map>
#include <string>
#include <vector>

namespace fe {

// Where this copy of the game talks to and what it tunes: the check-in server, the
// analytics key and identifier, the share link, the rating and web pages and the
// online parameters. Layers, lowest first: the built-in defaults (empty: nothing secret
// lives in the code), the shipped file "res/config/settings.json", the per-user
// override "settings.json" in the data folder, then `--set key=value` flags.
//
// Keys: "checkin_server", "analytics_app_key", "game_analytics_app_id", "share_link",
// "rate_url", "web_url", "language" (a language code such as "zh" or "en" that replaces
// the device's; empty keeps it), and "online_params.<name>" ("ad_cp_freq", "lifeChaFreq").
class DeploymentSettings {
public:
    static constexpr const char* kShippedFile = "res/config/settings.json";
    static constexpr const char* kOverrideFile = "settings.json";

    static DeploymentSettings& getInstance();

    // Takes "--data-dir DIR" (or "--data-dir=DIR") and "--set key=value" (repeatable)
    // out of args, leaving the rest in order. A flag without its value, or a value
    // without '=', is logged and skipped; returns false when that happened.
    bool parseCommandLine(std::vector<std::string>& args);
    bool parseCommandLine(int argc, char** argv);

    // Rebuilds the values from all layers. A missing or malformed file is logged and
    // the layers below it hold.
    void load(const std::string& shippedFilePath);
    // Back to the built-in defaults, flags forgotten (tests).
    void reset();

    // "" for an unknown key.
    std::string get(const std::string& key) const;
    std::string checkinServer() const { return get("checkin_server"); }
    std::string language() const { return get("language"); }
    // The check-in request's address: the server with "checkin.php" appended.
    std::string checkinUrl() const;
    std::string onlineParam(const std::string& name) const { return get("online_params." + name); }
    std::map<std::string, std::string> onlineParams() const;

private:
    DeploymentSettings();
    void applyFile(const std::string& path);
    void apply(const std::string& key, const std::string& value, const std::string& source);

    std::map<std::string, std::string> _values;
    std::vector<std::pair<std::string, std::string>> _flags;
};

}  // namespace fe

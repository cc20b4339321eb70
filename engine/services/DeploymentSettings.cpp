/*
 * Gathers the deployment settings in layers, where a later one overwrites an earlier one:
 * defaults, the shipped file, the override file in the data directory, then --set flags. File
 * values and flags pass through apply(), which drops unknown keys and malformed addresses. Parse
 * the command line before calling load(), because load() looks for the override file in the folder
 * that --data-dir chose and replays the flags stored by then.
 */
#include "DeploymentSettings.h"

#include "DataDirectory.h"
#include "Log.h"
#include "WebAddress.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace fe {

namespace {

const char* const kTextKeys[] = {"checkin_server", "analytics_app_key", "game_analytics_app_id",
                                 "share_link",     "rate_url",          "web_url",
                                 "language"};
const char* const kAddressKeys[] = {"checkin_server", "share_link", "rate_url", "web_url"};
const char* const kOnlinePrefix = "online_params.";

bool isKnownKey(const std::string& key) {
    // The prefix alone is refused, since a parameter needs a name after the dot. Any name will do,
    // so new online parameters need no change here.
    if (key.rfind(kOnlinePrefix, 0) == 0) return key.size() > std::string(kOnlinePrefix).size();
    for (const char* k : kTextKeys)
        if (key == k) return true;
    return false;
}

bool isAddressKey(const std::string& key) {
    for (const char* k : kAddressKeys)
        if (key == k) return true;
    return false;
}

}  // namespace

DeploymentSettings& DeploymentSettings::getInstance() {
    static DeploymentSettings instance;
    return instance;
}

DeploymentSettings::DeploymentSettings() {
    reset();
}

// Clears the flags as well as the values, which is why load() saves them around this call.
void DeploymentSettings::reset() {
    _values.clear();
    _flags.clear();
    for (const char* k : kTextKeys) _values[k] = "";
    // Empty online parameters switch the advertisements they tune off.
    _values["online_params.ad_cp_freq"] = "";
    _values["online_params.lifeChaFreq"] = "";
}

bool DeploymentSettings::parseCommandLine(int argc, char** argv) {
    // Skips the program name, and copes with an argc of 0. The arguments left over stay in this
    // local copy; a caller who wants them uses the vector overload.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return parseCommandLine(args);
}

// Takes out the options it knows and leaves the others in args in their order: {"--data-dir",
// "saves", "level3"} becomes {"level3"}. A malformed option makes the result false, but parsing
// goes on and the good ones still count.
bool DeploymentSettings::parseCommandLine(std::vector<std::string>& args) {
    bool ok = true;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        bool takesValue = true;
        std::string flag;
        if (a == "--data-dir" || a == "--set") {
            flag = a;
            if (i + 1 >= args.size()) {
                log("DeploymentSettings: %s needs a value", a.c_str());
                ok = false;
                continue;
            }
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with dashes.
            value = args[++i];
        } else if (a.rfind("--data-dir=", 0) == 0 || a.rfind("--set=", 0) == 0) {
            flag = a.substr(0, a.find('='));
            // Split at the first '=' only, so "--set=language=en" leaves "language=en" for the key
            // and value split below.
            value = a.substr(a.find('=') + 1);
        } else {
            takesValue = false;
        }
        if (!takesValue) {
            rest.push_back(a);
        } else if (flag == "--data-dir") {
            DataDirectory::set(value);
        } else {
            auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0) {
                log("DeploymentSettings: --set wants key=value, got \"%s\"", value.c_str());
                ok = false;
                continue;
            }
            // Only stored here; the key is checked when load() applies it. The value may be empty
            // or contain '=', and for a repeated key the last flag wins.
            _flags.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        }
    }
    args.swap(rest);
    return ok;
}

void DeploymentSettings::load(const std::string& shippedFilePath) {
    auto flags = _flags;
    reset();
    _flags = flags;
    applyFile(shippedFilePath);
    applyFile(DataDirectory::file(kOverrideFile));
    for (auto& [k, v] : _flags) apply(k, v, "--set");
}

void DeploymentSettings::applyFile(const std::string& path) {
    // Either file is optional: without it the layers below hold, which is no news worth
    // a line at every start.
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off, so bad JSON comes back as a discarded value and is handled
    // below.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log("DeploymentSettings: %s is not a JSON object; its values are ignored", path.c_str());
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (key == "online_params") {
            if (!value.is_object()) {
                log("DeploymentSettings: %s: online_params must be an object; ignored",
                    path.c_str());
                continue;
            }
            for (auto& [name, v] : value.items()) {
                // Numbers are accepted for online parameters and kept as their JSON text, so 3
                // becomes "3". Top-level settings must already be strings.
                if (v.is_string())
                    apply(kOnlinePrefix + name, v.get<std::string>(), path);
                else if (v.is_number())
                    apply(kOnlinePrefix + name, v.dump(), path);
                else
                    log("DeploymentSettings: %s: online parameter %s must be text; ignored",
                        path.c_str(), name.c_str());
            }
        } else if (value.is_string()) {
            apply(key, value.get<std::string>(), path);
        } else {
            log("DeploymentSettings: %s: %s must be text; ignored", path.c_str(), key.c_str());
        }
    }
}

void DeploymentSettings::apply(const std::string& key, const std::string& value,
                               const std::string& source) {
    if (!isKnownKey(key)) {
        log("DeploymentSettings: %s: unknown setting %s ignored", source.c_str(), key.c_str());
        return;
    }
    // An empty value passes, so a later layer can blank an address set by an earlier one. A
    // rejected address leaves the earlier value standing.
    if (isAddressKey(key) && !value.empty() && !isWebAddress(value)) {
        log("DeploymentSettings: %s: %s must be an http or https address; ignored", source.c_str(),
            key.c_str());
        return;
    }
    _values[key] = value;
}

std::string DeploymentSettings::get(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? "" : it->second;
}

std::string DeploymentSettings::checkinUrl() const {
    std::string server = checkinServer();
    if (server.empty()) return "";
    // The setting may be written with or without its final slash.
    if (server.back() != '/') server += '/';
    return server + "checkin.php";
}

std::map<std::string, std::string> DeploymentSettings::onlineParams() const {
    // Built afresh on each call with the prefix cut off: "online_params.ad_cp_freq" is returned as
    // "ad_cp_freq". Parameters with empty values are included.
    std::map<std::string, std::string> params;
    std::string prefix = kOnlinePrefix;
    for (auto& [k, v] : _values)
        if (k.rfind(prefix, 0) == 0) params[k.substr(prefix.size())] = v;
    return params;
}

}  // namespace fe

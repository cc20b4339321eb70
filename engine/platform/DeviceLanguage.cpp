/*
 * Decides which language the texts use. A process-wide override, set directly or from the command
 * line, wins over the platform's first locale, and either code then goes through the same
 * two-letter test. Nothing is cached, so a changed override counts from the next query.
 */
#include "DeviceLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

namespace fe {

namespace {
std::string g_override;

// What the platform reports first, or "" when it reports none.
std::string preferredLanguageCode() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    // Copied into a string before the free, since the language text belongs to SDL's list.
    std::string code = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return code;
}
}  // namespace

LanguageType languageFromCode(const std::string& code) {
    return strncasecmp(code.c_str(), "zh", 2) == 0 ? LanguageType::Chinese : LanguageType::English;
}

// Stricter than languageFromCode: "zh_CN" passes, while "zhx", "en-" and "zh_TW.UTF-8" do not.
bool isKnownLanguageCode(const std::string& code) {
    if (code.size() < 2 ||
        (strncasecmp(code.c_str(), "zh", 2) != 0 && strncasecmp(code.c_str(), "en", 2) != 0))
        return false;
    if (code.size() == 2) return true;
    if (code[2] != '_' && code[2] != '-') return false;
    // A region or script: letters and digits only, so "en-" or "zh_../x" are typos.
    return code.size() > 3 && std::all_of(code.begin() + 3, code.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

void setLanguageOverride(const std::string& code) {
    g_override = code;
}

const std::string& languageOverride() {
    return g_override;
}

bool applyLanguageArgument(int argc, const char* const* argv) {
    const std::string flag = "--language";
    bool given = false;
    // Later flags replace earlier ones, and a final "--language" without a value is passed over.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string arg = argv[i];
        if (arg == flag && i + 1 < argc && argv[i + 1]) {
            setLanguageOverride(argv[++i]);
            given = true;
        } else if (arg.rfind(flag + "=", 0) == 0) {
            setLanguageOverride(arg.substr(flag.size() + 1));
            given = true;
        }
    }
    return given;
}

LanguageType currentLanguage() {
    return languageFromCode(g_override.empty() ? preferredLanguageCode() : g_override);
}

}  // namespace fe

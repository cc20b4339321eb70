#include "DeviceLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>
#include <strings.h>

namespace fe {

namespace {
std::string g_override;

// What the platform reports first, or "" when it reports none.
std::string preferredLanguageCode() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return code;
}
}  // namespace

LanguageType languageFromCode(const std::string& code) {
    return strncasecmp(code.c_str(), "zh", 2) == 0 ? LanguageType::Chinese : LanguageType::English;
}

void setLanguageOverride(const std::string& code) {
    g_override = code;
}

const std::string& languageOverride() {
    return g_override;
}

LanguageType currentLanguage() {
    return languageFromCode(g_override.empty() ? preferredLanguageCode() : g_override);
}

}  // namespace fe

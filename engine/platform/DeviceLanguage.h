#pragma once
#include <string>

namespace fe {

// The languages the game has texts for; every other device language reads as English.
enum class LanguageType : int { English = 0, Chinese = 1 };

// The language the player gets: the override when one is set, else the first of the
// platform's preferred locales (none, as for an unset or "C" locale, is English).
LanguageType currentLanguage();

// "zh", "zh_CN", "zh-Hant" ... choose Chinese, any other code English; "" removes the
// override. The desktop program's --language flag and the deployment settings set it.
void setLanguageOverride(const std::string& code);
const std::string& languageOverride();

// Takes "--language CODE" or "--language=CODE" from a program's arguments as the
// override; returns whether one was given.
bool applyLanguageArgument(int argc, const char* const* argv);

// Whether a code names a language the game has texts for: "en" or "zh", in any case,
// with or without a region ("zh_CN", "en-GB"). The command line takes only these.
bool isKnownLanguageCode(const std::string& code);
// The known codes for a message: "en, zh".
constexpr const char* kKnownLanguageCodes = "en, zh";

// The language of a locale or language code ("zh_TW.UTF-8" is Chinese).
LanguageType languageFromCode(const std::string& code);

}  // namespace fe

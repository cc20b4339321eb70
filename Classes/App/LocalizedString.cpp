#include "LocalizedString.h"

#include "DeviceLanguage.h"
#include "FileUtils.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string>& cache() {
    static std::map<std::string, std::string> table;
    return table;
}

// What the parsing lookup answered; it must outlive the call like the table's texts.
std::string& firstAnswer() {
    static std::string answer;
    return answer;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

void trimLeft(std::string& s, const char* chars) {
    s.erase(0, std::min(s.find_first_not_of(chars), s.size()));
}

void trimRight(std::string& s, const char* chars) {
    auto last = s.find_last_not_of(chars);
    s.erase(last == std::string::npos ? 0 : last + 1);
}

std::string replaceEscapedNewlines(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Parses the language file into the table, first definition of a key winning; returns
// the last definition of wanted, which is what the very first lookup answers.
std::string parseInto(std::string text, const std::string& wanted) {
    std::string answer;
    // Files end with a line feed; the last byte is not part of any line.
    text.pop_back();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;

        if (contains(line, "/*") || contains(line, "////")) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The character before "=" is the space of `"key" = "value";`.
        std::string key = line.substr(0, eq == 0 ? 0 : eq - 1);
        std::string value = line.substr(eq + 1);
        trimLeft(key, " \t");
        trimRight(key, " \t");
        trimLeft(value, " \t");
        trimRight(value, " \t");
        trimLeft(key, "\"");
        trimRight(key, "\"");
        trimLeft(value, "\"");
        trimRight(value, ";");
        trimRight(value, "\"");
        value = replaceEscapedNewlines(value);

        if (key == wanted) answer = value;
        cache().emplace(std::move(key), std::move(value));
    }
    return answer;
}

const char* languageFileName() {
    return fe::currentLanguage() == fe::LanguageType::Chinese ? "Localized_zh" : "Localized_en";
}

}  // namespace

const char* LocalizedString(const char* key, const char* comment) {
    if (!key) return "";
    auto& table = cache();
    if (table.empty()) {
        const std::string path = std::string("share/local/") + languageFileName();
        std::string text = fe::FileUtils::getInstance()->getStringFromFile(path);
        if (text.empty()) return key;
        firstAnswer() = parseInto(std::move(text), key);
        return firstAnswer().empty() ? key : firstAnswer().c_str();
    }
    auto it = table.find(key);
    return it == table.end() || it->second.empty() ? key : it->second.c_str();
}

void PurgeLocalizedStringCache() {
    cache().clear();
    firstAnswer().clear();
}

/*
 * Picks a font file for a font name and a piece of text, then opens it through SDL_ttf and keeps
 * it open. Names map to a shipped file and a system fallback, starting from built-in entries that
 * an optional JSON table extends on first use. Text with CJK characters takes a CJK face before
 * the requested name is considered. Opened fonts are cached by resolved file and size, and missing
 * files step down to system fonts.
 */
#include "FontTable.h"

#include "FileUtils.h"
#include "Log.h"
#include "TextPainter.h"

#include <nlohmann/json.hpp>

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace fe {

namespace {
// These strings are built in order of definition, so the directory must stay above the paths that
// use it.
const std::string kSystemFonts = "/usr/share/fonts/truetype/";
const std::string kRegular = kSystemFonts + "dejavu/DejaVuSans.ttf";
const std::string kBold = kSystemFonts + "dejavu/DejaVuSans-Bold.ttf";
const std::string kCondensedBold = kSystemFonts + "dejavu/DejaVuSansCondensed-Bold.ttf";
const std::string kCjk = kSystemFonts + "droid/DroidSansFallbackFull.ttf";

// The error_code overload reports an unreadable path as false instead of throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first, or the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

FontTable& FontTable::getInstance() {
    // Never destroyed: open fonts live for the process.
    static FontTable* table = new FontTable();
    return *table;
}

FontTable::FontTable() {
    // The faces the game's screens ask for.
    _entries["Arial"] = {"fonts/Arial.ttf", kRegular};
    _entries["Helvetica"] = {"fonts/Helvetica.ttf", kRegular};
    _entries["Marker Felt"] = {"fonts/Marker Felt.ttf", kBold};
    _entries["AvenirNext-Heavy"] = {"fonts/AvenirNext-Heavy.ttf", kBold};
    _entries["AmericanTypewriter-CondensedBold"] = {"fonts/AmericanTypewriter-CondensedBold.ttf",
                                                    kCondensedBold};
}

void FontTable::setFont(const std::string& fontName, const std::string& shippedFile,
                        const std::string& systemFallback) {
    _entries[fontName] = {shippedFile, systemFallback};
}

bool FontTable::hasCjk(const std::string& utf8) {
    // Lead bytes 0xE2 0xBA and up start U+2E80, where the CJK blocks begin; the
    // four-byte forms (0xF0..) hold the rarer ideographs.
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Stepping byte by byte works because UTF-8 continuation bytes lie between 0x80 and 0xBF,
        // below each lead byte tested here. For example, C3 A9 matches nothing, while E4 B8 AD
        // matches on E4. Hangul and emoji count as well.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) return true;
        if (c >= 0xE3 && c <= 0xEF) return true;
        if (c == 0xE2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0xBA)
            return true;
    }
    return false;
}

void FontTable::loadShippedTable() {
    if (_shippedLoaded) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename("fonts/fonts.json");
    if (path.empty()) return;  // looked for again once the search paths are set
    // Set before parsing, so a malformed table is logged once and not read again.
    _shippedLoaded = true;
    // With exceptions turned off, a syntax error yields a discarded value, which fails the
    // is_object test below.
    auto table = nlohmann::json::parse(files->getStringFromFile(path), nullptr, false);
    if (!table.is_object()) {
        log("FontTable: '%s' is not a font table; using the system fonts", path.c_str());
        return;
    }
    if (auto fonts = table.find("fonts"); fonts != table.end() && fonts->is_object()) {
        for (auto& [name, file] : fonts->items()) {
            if (!file.is_string()) continue;
            // A known name keeps its system fallback and changes just its shipped file; a new name
            // starts empty and gets the regular face. Since the table loads on the first fileFor
            // call, it also overrides the shipped file of an earlier setFont with the same name.
            auto& entry = _entries[name];
            entry.shipped = file.get<std::string>();
            if (entry.fallback.empty()) entry.fallback = kRegular;
        }
    }
    auto text = [&](const char* key) {
        auto it = table.find(key);
        return it != table.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    _shippedDefault = text("default");
    // "fallback" is one file or a chain of them: the first has the Chinese glyphs, the
    // rest fill in what a label's font lacks.
    std::vector<std::string> fallbacks;
    if (auto it = table.find("fallback"); it != table.end()) {
        if (it->is_string()) fallbacks.push_back(it->get<std::string>());
        if (it->is_array())
            for (auto& f : *it)
                if (f.is_string()) fallbacks.push_back(f.get<std::string>());
    }
    // Stored as written in the table and resolved again on each lookup.
    if (!fallbacks.empty()) _shippedCjk = fallbacks.front();
    // Characters a label's font lacks come from the shipped fallbacks first.
    std::vector<std::string> chain;
    for (const std::string& f : fallbacks)
        if (std::string found = files->fullPathForFilename(f); exists(found))
            chain.push_back(found);
    // The painter's list is replaced only when at least one shipped fallback exists on disk.
    if (!chain.empty()) {
        // Files the painter already had follow the shipped ones, without repeats: shipped A, B and
        // existing B, C give A, B, C.
        for (const std::string& f : TextPainter::getInstance().fallbackFiles())
            if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
        TextPainter::getInstance().setFallbackFiles(chain);
    }
}

// Returns a path that exists, or an empty string when even the system fonts are absent. The same
// name can give different files for different text.
std::string FontTable::fileFor(const std::string& fontName, const std::string& text) {
    loadShippedTable();
    FileUtils* files = FileUtils::getInstance();
    if (hasCjk(text)) {
        std::string shippedCjk = _shippedCjk.empty() ? "" : files->fullPathForFilename(_shippedCjk);
        if (exists(shippedCjk)) return shippedCjk;
        if (exists(kCjk)) return kCjk;
    }
    std::string shipped, fallback = kRegular;
    if (auto it = _entries.find(fontName); it != _entries.end()) {
        shipped = it->second.shipped;
        fallback = it->second.fallback;
    } else if (endsWith(fontName, ".ttf") || endsWith(fontName, ".otf")) {
        shipped = fontName;
    } else {
        // A bare name is tried as a shipped file, so "Foo" becomes "fonts/Foo.ttf".
        shipped = "fonts/" + fontName + ".ttf";
    }
    std::string found = files->fullPathForFilename(shipped);
    if (exists(found)) return found;
    if (!_shippedDefault.empty()) {
        // A name the table does not know reads in the shipped default face.
        found = files->fullPathForFilename(_shippedDefault);
        // A name that has an entry passes over the shipped default and uses its own system
        // fallback, which keeps a bold face bold.
        if (exists(found) && _entries.find(fontName) == _entries.end()) return found;
    }
    // An empty fallback fails exists and is passed over.
    for (const std::string& candidate : {fallback, kRegular, kCjk})
        if (exists(candidate)) return candidate;
    return "";
}

// Returns nullptr when the size is not positive, SDL_ttf is unavailable or no file can be opened.
// The table keeps the pointer and hands it out again, so callers must not close it.
_TTF_Font* FontTable::open(const std::string& fontName, int size, const std::string& text) {
    if (size <= 0) return nullptr;
    if (!_ttfTried) {
        // Initialisation is attempted once; after a failure, later calls return nullptr without
        // another log line.
        _ttfTried = true;
        _ttfReady = TTF_WasInit() || TTF_Init() == 0;
        if (!_ttfReady) log("FontTable: TTF_Init failed: %s", TTF_GetError());
    }
    if (!_ttfReady) return nullptr;
    const std::string file = fileFor(fontName, text);
    if (file.empty()) {
        log("FontTable: no font file for \"%s\"", fontName.c_str());
        return nullptr;
    }
    // Keyed by file rather than name, so Arial and Helvetica share one font at a given size when
    // both fall back to the regular system face.
    auto key = std::make_pair(file, size);
    if (auto it = _open.find(key); it != _open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) log("FontTable: cannot open %s: %s", file.c_str(), TTF_GetError());
    _open[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

}  // namespace fe

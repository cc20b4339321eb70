#pragma once
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace fe {

// The one place that turns a font name ("Arial", "Marker Felt") into a font file.
// A name maps to a file shipped beside the game: the table "fonts/fonts.json" (found
// through the search paths: {"fonts": {name: file}, "default": file, "fallback": file
// with Chinese glyphs}), else "fonts/<name>.ttf"; when that file is missing, to a system
// font of similar weight (Debian's DejaVu faces). Text with CJK characters uses the
// fallback font, which has those glyphs. A name ending in ".ttf" is a file name itself.
class FontTable {
public:
    static FontTable& getInstance();

    // The font file to use for text in a font; "" when no font file exists at all.
    std::string fileFor(const std::string& fontName, const std::string& text = "");
    // An open font at a pixel size (cached for the process), or nullptr.
    _TTF_Font* open(const std::string& fontName, int size, const std::string& text = "");

    // Adds or replaces a name's shipped file and its system fallback.
    void setFont(const std::string& fontName, const std::string& shippedFile,
                 const std::string& systemFallback);

    static bool hasCjk(const std::string& utf8);

private:
    FontTable();
    void loadShippedTable();
    struct Entry {
        std::string shipped;
        std::string fallback;
    };
    std::map<std::string, Entry> _entries;
    std::map<std::pair<std::string, int>, _TTF_Font*> _open;
    bool _ttfReady = false;
    bool _shippedLoaded = false;
    std::string _shippedDefault, _shippedCjk;
    bool _ttfTried = false;
};

}  // namespace fe

#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace fe {

// Paints text through SDL_ttf. SDL_ttf draws an empty box for a glyph its font lacks
// and says nothing, so a text is split into runs, each in the first font of a chain
// (the label's own font, then fonts with CJK glyphs and symbols) that has its glyphs.
class TextPainter {
public:
    static TextPainter& getInstance();
    // Glyphs are never measured or rendered larger than this many pixels: the size of
    // the largest picture a label paints, so a label's box and its painting agree.
    static constexpr int kLargestPixelSize = 4096;

    struct Run {
        std::string text;  // UTF-8
        int font = 0;      // index into the chain
    };
    struct Line {
        std::string text;
        float x = 0;    // left edge, pixels from the left
        float top = 0;  // top edge, pixels from the top
    };

    // Fonts tried after a label's own font, in order. Missing files are skipped.
    void setFallbackFiles(const std::vector<std::string>& files) { _fallbacks = files; }
    const std::vector<std::string>& fallbackFiles() const { return _fallbacks; }

    // The runs of a text for a font file; an empty chain (no font at all) gives none.
    std::vector<Run> splitRuns(const std::string& fontFile, int pixelSize, const std::string& utf8);
    // The first font of the chain that paints a text: the file's own, else the first
    // fallback that opens; nullptr when there is none.
    _TTF_Font* leadFont(const std::string& fontFile, int pixelSize);
    // The width in pixels the text takes, runs included.
    float measure(const std::string& fontFile, int pixelSize, const std::string& utf8);

    // Paints the lines white into width × height RGBA pixels (row 0 at the top, straight
    // alpha holding the coverage); false when no font can be opened.
    bool paint(const std::string& fontFile, int pixelSize, const std::vector<Line>& lines,
               int width, int height, std::vector<unsigned char>& rgba);

private:
    TextPainter();
    std::vector<_TTF_Font*> chain(const std::string& fontFile, int pixelSize);
    _TTF_Font* open(const std::string& file, int pixelSize);

    std::vector<std::string> _fallbacks;
    std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;
    bool _ready = false;
};

}  // namespace fe

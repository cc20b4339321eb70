/*
 * Turns UTF-8 text into white RGBA pixels, choosing for each character the first font in a chain
 * that has its glyph. Fonts are opened on demand and kept in one cache keyed by file and size, so
 * asking for the same chain again gives the same order. Measuring and painting both depend on
 * this: each builds the chain itself, has the text split into runs, and uses a run's font number
 * as an index into its own copy. File, size and fallback list must therefore match between the two
 * steps.
 */
#include "TextPainter.h"

#include "Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace fe {
namespace {

// Decodes one UTF-8 character at i, moving i past it; broken bytes read as U+FFFD.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
    // The cast to unsigned matters: a plain char may be signed, and bytes from 0x80 up would then
    // shift and compare as negative numbers.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // A bad lead byte, or a sequence the string ends inside, uses up one byte only, so decoding
    // resumes at the very next byte and the caller's loop always moves forward.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte, and each continuation byte then adds six
    // more. For E2 82 AC, extra is 2: 0xE2 & 0x0F gives 0x02, then 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

TextPainter& TextPainter::getInstance() {
    // Never destroyed: the open fonts live for the process.
    static TextPainter* painter = new TextPainter();
    return *painter;
}

TextPainter::TextPainter() {
    _fallbacks = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

// The cache keeps ownership of the fonts, so callers must not close what they get. A null result
// means the file is missing, unreadable as a font, or SDL_ttf did not start; a failed start is not
// cached and is tried again on the next call.
_TTF_Font* TextPainter::open(const std::string& file, int pixelSize) {
    if (!_ready) {
        if (TTF_Init() != 0) {
            log("Text: SDL_ttf cannot start: %s", TTF_GetError());
            return nullptr;
        }
        _ready = true;
    }
    auto key = std::make_pair(file, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) log("Text: cannot open font '%s': %s", file.c_str(), TTF_GetError());
    }
    _fonts[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

// Fonts that do not open are left out, so an index counts opened fonts, not entries of the
// fallback list. If the label's own file fails, index 0 is the first fallback that opens.
std::vector<_TTF_Font*> TextPainter::chain(const std::string& fontFile, int pixelSize) {
    std::vector<_TTF_Font*> fonts;
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    if (TTF_Font* own = open(fontFile, pixelSize)) fonts.push_back(own);
    for (const std::string& file : _fallbacks) {
        // The label's font is already at the front when it opened, and a second entry could never
        // be chosen.
        if (file == fontFile) continue;
        if (TTF_Font* f = open(file, pixelSize)) fonts.push_back(f);
    }
    return fonts;
}

_TTF_Font* TextPainter::leadFont(const std::string& fontFile, int pixelSize) {
    auto fonts = chain(fontFile, pixelSize);
    return fonts.empty() ? nullptr : fonts.front();
}

std::vector<TextPainter::Run> TextPainter::splitRuns(const std::string& fontFile, int pixelSize,
                                                     const std::string& utf8) {
    std::vector<Run> runs;
    auto fonts = chain(fontFile, pixelSize);
    if (fonts.empty()) return runs;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        uint32_t cp = nextCodepoint(utf8, i);
        // Control characters have no glyph, and SDL_ttf would paint each as a box: a
        // text from a file with Windows line ends keeps a '\r' on every line.
        if ((cp < 0x20 && cp != '\t') || cp == 0x7F) continue;
        const std::string piece = cp == '\t' ? std::string(" ") : utf8.substr(start, i - start);
        int chosen = 0;  // a glyph no font has stays with the label's own font
        // A space or tab is not looked up, as that could break a run for something invisible. "A",
        // space, then a CJK character missing from font 0 gives "A " in font 0 and the character
        // in a later font.
        if (cp > 0x20) {
            for (size_t f = 0; f < fonts.size(); ++f) {
                if (TTF_GlyphIsProvided32(fonts[f], cp)) {
                    chosen = static_cast<int>(f);
                    break;
                }
            }
        } else if (!runs.empty()) {
            chosen = runs.back().font;  // spaces join the run they stand in
        }
        if (runs.empty() || runs.back().font != chosen) runs.push_back({"", chosen});
        runs.back().text += piece;
    }
    return runs;
}

float TextPainter::measure(const std::string& fontFile, int pixelSize, const std::string& utf8) {
    auto fonts = chain(fontFile, pixelSize);
    float width = 0;
    for (const Run& run : splitRuns(fontFile, pixelSize, utf8)) {
        int w = 0, h = 0;
        // No index is out of range when the chain is empty, because there are then no runs. A run
        // that cannot be measured adds nothing.
        if (TTF_SizeUTF8(fonts[run.font], run.text.c_str(), &w, &h) == 0) width += float(w);
    }
    return width;
}

bool TextPainter::paint(const std::string& fontFile, int pixelSize, const std::vector<Line>& lines,
                        int width, int height, std::vector<unsigned char>& rgba) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    rgba.assign(size_t(width) * height * 4, 0);
    // Empty pixels are white with zero alpha, so the painting below writes only alpha, and
    // filtering at glyph edges does not pull in black.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    auto fonts = chain(fontFile, pixelSize);
    if (fonts.empty()) {
        log("Text: no font for '%s'", fontFile.c_str());
        return false;
    }
    // Every run is lowered or raised to this baseline. With a label ascent of 20, a fallback
    // ascent of 24 and a line top of 10, the fallback's surface starts at row 10 + 20 - 24 = 6.
    const int baseline = TTF_FontAscent(fonts[0]);
    for (const Line& line : lines) {
        float x = line.x;
        for (const Run& run : splitRuns(fontFile, pixelSize, line.text)) {
            TTF_Font* font = fonts[run.font];
            SDL_Surface* drawn =
                TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!drawn) continue;
            // The fixed format puts alpha in the top byte of each 32-bit pixel, which the shift by
            // 24 below reads.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(drawn);
            if (!argb) continue;
            // Runs in other fonts share the label font's baseline.
            int top = static_cast<int>(line.top) + baseline - TTF_FontAscent(font);
            int left = static_cast<int>(x);
            for (int row = 0; row < argb->h; ++row) {
                int y = top + row;
                if (y < 0 || y >= height) continue;
                // Rows are stepped by pitch, in bytes, since a surface row may be padded beyond
                // its width.
                auto* src = reinterpret_cast<const uint32_t*>(
                    static_cast<const unsigned char*>(argb->pixels) + size_t(row) * argb->pitch);
                for (int col = 0; col < argb->w; ++col) {
                    int px = left + col;
                    if (px < 0 || px >= width) continue;
                    auto alpha = static_cast<unsigned char>(src[col] >> 24);
                    unsigned char& dst = rgba[(size_t(y) * width + px) * 4 + 3];
                    // Keeping the larger coverage lets neighbouring runs overlap: a 50 drawn over
                    // a 200 leaves 200.
                    dst = std::max(dst, alpha);
                }
            }
            SDL_FreeSurface(argb);
            int advance = 0, h = 0;
            // The advance comes from the same call that measure uses, not from the surface's
            // width, so runs are spaced as they were measured.
            TTF_SizeUTF8(font, run.text.c_str(), &advance, &h);
            x += float(advance);
        }
    }
    return true;
}

}  // namespace fe

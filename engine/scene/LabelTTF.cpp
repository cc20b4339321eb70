/*
 * Lays out and draws text in a TrueType font. Every change that affects the look goes through
 * layout(), which picks the font file, splits the text at newlines, wraps it to the box width,
 * places the lines and sets the content size. It also zeroes _textureScale, the flag by which
 * draw() knows that the picture is stale. draw() then calls paint() only for a renderer that
 * paints pixels, and only when the scale differs from the last one painted. Painting is therefore
 * put off until the label is really drawn, however many setters ran before.
 */
#include "LabelTTF.h"

#include "FontTable.h"
#include "Log.h"
#include "Renderer.h"
#include "TextPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace fe {

namespace {

// Pixels on the longer side of a painted text: what every GPU we run on takes.
constexpr float kLargestPicture = float(TextPainter::kLargestPixelSize);

// Takes the byte count from the lead byte: 0x41 gives 1, 0xC3 gives 2, 0xE4 gives 3 and 0xF0 gives
// 4. A stray continuation byte (0x80 to 0xBF) counts as 1, so a scan over malformed text still
// moves forward.
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Measures text as it will be painted (characters the font lacks in the fallback fonts),
// or estimates it when no font at all could be opened. A label font that is there but
// cannot be opened paints in the fallbacks, so it is measured in them too.
class Measure {
public:
    Measure(TTF_Font* font, const std::string& file, int pixelSize, float size)
        : _font(font), _file(file), _pixelSize(pixelSize), _size(size) {
        // From here on a null _font means that the fallbacks failed too, which is what switches
        // width() and lineHeight() to estimates.
        if (!_font) _font = TextPainter::getInstance().leadFont(_file, _pixelSize);
    }
    float width(const std::string& s) const {
        if (s.empty()) return 0;
        if (_font) return TextPainter::getInstance().measure(_file, _pixelSize, s);
        size_t chars = 0;
        for (size_t i = 0; i < s.size(); i += utf8Length(static_cast<unsigned char>(s[i]))) ++chars;
        // Assumes 0.55 of the font size per character: 3 characters at size 12 give 19.8, rounded
        // up to 20.
        return std::ceil(chars * _size * 0.55f);
    }
    float lineHeight() const {
        if (_font) return static_cast<float>(TTF_FontLineSkip(_font));
        return std::ceil(_size * 1.2f);
    }

private:
    TTF_Font* _font;
    std::string _file;
    int _pixelSize;
    float _size;
};

// Breaks one paragraph into units that may start a new line: words with the spaces
// before them, and single CJK characters.
std::vector<std::string> breakUnits(const std::string& paragraph) {
    // No character is dropped, so the units joined together give the paragraph back. "ab  cd"
    // becomes "ab" and "  cd"; wrap() strips the leading spaces only when a unit starts a new
    // line.
    std::vector<std::string> units;
    std::string current;
    for (size_t i = 0; i < paragraph.size();) {
        // A multi-byte character cut off at the end of the text is clamped to the bytes that are
        // left.
        const size_t n =
            std::min(utf8Length(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
        std::string ch = paragraph.substr(i, n);
        i += n;
        const bool cjk = FontTable::hasCjk(ch);
        if (ch == " " || cjk) {
            // A run of spaces is not a unit of its own here: it stays in current and joins the
            // word or CJK character that follows.
            bool onlySpaces = current.find_first_not_of(' ') == std::string::npos;
            if (!current.empty() && !onlySpaces) {
                units.push_back(current);
                current.clear();
            }
            current += ch;
            if (cjk) {
                units.push_back(current);
                current.clear();
            }
        } else {
            current += ch;
        }
    }
    if (!current.empty()) units.push_back(current);
    return units;
}

std::vector<std::string> wrap(const std::string& paragraph, float maxWidth, const Measure& m) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& unit : breakUnits(paragraph)) {
        std::string candidate = line + unit;
        // A unit wider than maxWidth is accepted on an empty line and never split, so a line can
        // be wider than the box. With room for five equal characters, "aa bb cc" becomes "aa bb"
        // and "cc".
        if (!line.empty() && m.width(candidate) > maxWidth) {
            lines.push_back(line);
            const size_t first = unit.find_first_not_of(' ');
            line = first == std::string::npos ? std::string() : unit.substr(first);
        } else {
            line = std::move(candidate);
        }
    }
    // Runs for an empty paragraph too, giving one empty line, so blank lines in the text keep
    // their height.
    lines.push_back(line);
    return lines;
}

}  // namespace

LabelTTF* LabelTTF::create() {
    return create("", "Arial", 12);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    LabelTTF* l = new LabelTTF();
    if (l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment))
        return autoreleased(l);
    delete l;
    return nullptr;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    _text = text;
    _fontName = fontName;
    FE_ASSERT(fontSize > 0, "LabelTTF: font size must be positive");
    // Keeps the size positive even where the assert does not stop the program; paint() divides by
    // it.
    _fontSize = fontSize > 0 ? fontSize : 12;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    layout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Setting the same text again costs neither a layout nor a repaint.
    if (text == _text) return;
    _text = text;
    layout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    _fontName = fontName;
    layout();
}

void LabelTTF::setFontSize(float size) {
    FE_ASSERT(size > 0, "LabelTTF: font size must be positive");
    if (size <= 0) return;
    _fontSize = size;
    layout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    _dimensions = dimensions;
    layout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    _hAlignment = a;
    layout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
    _vAlignment = a;
    layout();
}

void LabelTTF::layout() {
    // Fonts open at whole pixel sizes: 12.5 rounds to 13, and anything that would round to 0
    // becomes 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize)));
    FontTable& fonts = FontTable::getInstance();
    _fontFile = fonts.fileFor(_fontName, _text);
    const Measure m(fonts.open(_fontName, pixelSize, _text), _fontFile, pixelSize, _fontSize);
    // Makes the next draw() paint again; the old texture is kept until then.
    _textureScale = 0;
    _lineHeight = m.lineHeight();

    std::vector<std::string> texts;
    size_t start = 0;
    while (true) {
        const size_t end = _text.find('\n', start);
        // The last paragraph takes the rest of the string. "a\n" gives "a" and an empty line, and
        // an empty text still gives one line.
        std::string paragraph = _text.substr(start, end == std::string::npos ? end : end - start);
        if (_dimensions.width > 0) {
            for (auto& l : wrap(paragraph, _dimensions.width, m)) texts.push_back(std::move(l));
        } else {
            texts.push_back(std::move(paragraph));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }

    _lines.clear();
    float widest = 0;
    for (auto& t : texts) {
        Line line;
        line.width = m.width(t);
        line.text = std::move(t);
        widest = std::max(widest, line.width);
        _lines.push_back(std::move(line));
    }
    const float textHeight = _lineHeight * static_cast<float>(_lines.size());
    // Each side of the box is fixed on its own: a width of 200 with height 0 wraps at 200 and
    // grows as tall as the lines need.
    const Size size(_dimensions.width > 0 ? _dimensions.width : widest,
                    _dimensions.height > 0 ? _dimensions.height : textHeight);

    float top = size.height;  // y grows upward: the first line hangs from the top
    // For a box 100 high and text 40 high, top is 70 and the last line ends at 30, leaving 30 on
    // both sides. Text taller than the box overflows equally above and below.
    if (_vAlignment == TextVAlignment::Center) top = (size.height + textHeight) / 2;
    if (_vAlignment == TextVAlignment::Bottom) top = textHeight;
    for (Line& line : _lines) {
        switch (_hAlignment) {
            case TextHAlignment::Left:
                line.x = 0;
                break;
            case TextHAlignment::Center:
                line.x = (size.width - line.width) / 2;
                break;
            case TextHAlignment::Right:
                line.x = size.width - line.width;
                break;
        }
        line.top = top;
        top -= _lineHeight;
    }
    setContentSize(size);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_text.empty() || _displayedOpacity == 0) return;
    Quad q = Quad::fromRect(nodeToWorld, Rect(Point(), _contentSize),
                            Color4B(_displayedColor, _displayedOpacity));
    DrawSource source;
    source.node = this;
    source.text = _text;
    source.textureName = _fontFile;
    // A renderer that does not paint pixels still gets the quad, with the text and font file in
    // source; its texture may be null.
    if (renderer.paintsPixels()) {
        // Painted at the drawable's resolution so text stays sharp on dense screens.
        const float scale = std::max(1.0f, renderer.pixelsPerPoint());
        if (_textureScale != scale) paint(scale);
        if (!_texture) return;
    }
    renderer.drawQuad(_texture.get(), q, BlendFunc{}, source);
}

void LabelTTF::paint(float scale) {
    _texture = nullptr;
    // Stores the requested scale, not the reduced one below, because draw() compares against the
    // request. A reduced or failed paint is thus not repeated on every frame, only after a layout
    // or a scale change.
    _textureScale = scale;
    // A very long text or a huge size would want a picture no GPU takes (or more memory
    // than there is): such a label is painted coarser, still whole, and stretched.
    scale = std::min({scale, kLargestPicture / std::max(_contentSize.width, 1.0f),
                      kLargestPicture / std::max(_contentSize.height, 1.0f),
                      float(TextPainter::kLargestPixelSize) / _fontSize});
    // Rounded up so that a fractional last pixel column or row is not cut off.
    const int w = static_cast<int>(std::ceil(_contentSize.width * scale));
    const int h = static_cast<int>(std::ceil(_contentSize.height * scale));
    if (w <= 0 || h <= 0 || _fontFile.empty()) return;
    std::vector<TextPainter::Line> lines;
    // Turns the upward y of the node into a distance down from the picture's top: at height 30 and
    // scale 2, a line with top 15 starts 30 pixels down.
    for (const Line& line : _lines)
        lines.push_back({line.text, line.x * scale, (_contentSize.height - line.top) * scale});
    const int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * scale)));
    std::vector<unsigned char> rgba;
    if (!TextPainter::getInstance().paint(_fontFile, pixelSize, lines, w, h, rgba)) return;
    _texture = Texture2D::createWithPixels(w, h, std::move(rgba), "text:" + _text);
}

}  // namespace fe

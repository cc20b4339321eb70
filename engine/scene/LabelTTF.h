#pragma once
#include "Node.h"
#include "RefPtr.h"
#include "Texture2D.h"

#include <string>
#include <vector>

namespace fe {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Text in a TrueType font by name and size. Its content size comes from the font's real
// metrics: the widest line by the lines' height, or the box (dimensions) when one is set;
// inside a box of fixed width the text wraps at spaces (and between CJK characters).
// The lines are laid out here; painting them to a texture is the GPU layer's business.
class LabelTTF : public Node {
public:
    struct Line {
        std::string text;
        // Left edge and baseline-free top of the line in node space, and its width.
        float x = 0, top = 0, width = 0;
    };

    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment);
    std::string getClassName() const override { return "LabelTTF"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    const std::vector<Line>& getLines() const { return _lines; }
    float getLineHeight() const { return _lineHeight; }
    // The font file the text is measured (and will be painted) with.
    const std::string& getFontFile() const { return _fontFile; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The painted text (white, the label's colour tints it) as last drawn by a renderer
    // that paints pixels; null before that. Kept until the text, font or size changes.
    Texture2D* getTexture() const { return _texture.get(); }

protected:
    LabelTTF() = default;
    void layout();
    void paint(float scale);

    std::string _text, _fontName = "Arial", _fontFile;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    std::vector<Line> _lines;
    float _lineHeight = 0;
    RefPtr<Texture2D> _texture;
    float _textureScale = 0;  // pixels per point it was painted at; 0: paint again
};

}  // namespace fe

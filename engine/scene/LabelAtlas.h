#pragma once
#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"

#include <string>

namespace fe {

// Text drawn from a character-map picture: cells of itemWidth × itemHeight pixels laid
// out left to right, top to bottom, the first cell showing startChar and each next cell
// the next character code. The content size is one cell per character. Characters
// without a cell leave their cell blank.
class LabelAtlas : public Node {
public:
    // nullptr (and one log line) when the picture cannot be loaded or a cell size is not
    // positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startChar);
    std::string getClassName() const override { return "LabelAtlas"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    Texture2D* getTexture() const { return _texture.get(); }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    LabelAtlas() = default;

    RefPtr<Texture2D> _texture;
    std::string _text;
    int _itemWidth = 0, _itemHeight = 0, _startChar = 0;
    BlendFunc _blend;
};

}  // namespace fe

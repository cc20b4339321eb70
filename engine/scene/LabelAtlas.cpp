/*
 * Draws a string as a row of equal cells cut from one character-map picture. Initialisation loads
 * the picture and stores the cell size and first character code; setString then only resizes the
 * node, and draw turns each byte into a cell index and sends a quad for those that have a cell.
 * draw divides by the cell size, so initialisation must have succeeded before it runs.
 */
#include "LabelAtlas.h"

#include "Log.h"
#include "SpriteFrame.h"
#include "TextureCache.h"

namespace fe {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    auto* l = new LabelAtlas();
    if (l->initWithString(text, charMapFile, itemWidth, itemHeight, startChar))
        return autoreleased(l);
    l->release();
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startChar) {
    if (!Node::init()) return false;
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("LabelAtlas: cells of %s must have a positive size, not %dx%d", charMapFile.c_str(),
            itemWidth, itemHeight);
        return false;
    }
    _texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!_texture) return false;  // the image has said why
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    // Comes after the cell size is stored, because the content size is computed from it.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    setContentSize(Size(float(_itemWidth) * float(text.size()), float(_itemHeight)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture || _text.empty()) return;
    int columns = _texture->getPixelsWide() / _itemWidth;
    int rows = _texture->getPixelsHigh() / _itemHeight;
    BlendFunc blend = _blend;
    // Set on a copy, so the flag follows the texture while the stored blend setting stays as
    // given.
    blend.premultiplied = _texture->hasPremultipliedAlpha();
    DrawSource source;
    source.node = this;
    source.textureName = _texture->getPath();
    source.text = _text;
    const Color4B color(_displayedColor, _displayedOpacity);
    const Size cell{float(_itemWidth), float(_itemHeight)};
    for (size_t i = 0; i < _text.size(); ++i) {
        // With a start character of 48, '5' (code 53) gives index 5. The cast keeps bytes above
        // 127 from turning negative.
        int index = static_cast<unsigned char>(_text[i]) - _startChar;
        if (index < 0 || columns <= 0 || index >= columns * rows) continue;
        // With 4 columns of 10x20 cells, index 5 is column 1 of row 1, so the region starts at
        // (10, 20).
        Rect region(
            Point(float(index % columns * _itemWidth), float(index / columns * _itemHeight)), cell);
        Quad q = Quad::fromRect(nodeToWorld, Rect(Point(float(i) * cell.width, 0), cell), color);
        SpriteFrame::texCoordsFor(_texture.get(), region, false, Rect(Point(), cell), q.texCoords);
        renderer.drawQuad(_texture.get(), q, blend, source);
    }
}

}  // namespace fe

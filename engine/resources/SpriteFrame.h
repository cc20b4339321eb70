#pragma once
#include "Geometry.h"
#include "Ref.h"
#include "RefPtr.h"
#include "Texture2D.h"

#include <string>

namespace fe {

// One picture inside a texture. The rectangle is in texture pixels with its origin at the
// top-left corner of the region (texture rows run downward) and the size the picture has
// when drawn. A rotated frame is stored turned 90° clockwise, so in the texture it covers
// size.height columns by size.width rows. Trimmed pictures keep their untrimmed size
// (original size) and the offset of the trimmed part's centre from the untrimmed centre
// (points, y up).
class SpriteFrame : public Ref {
public:
    // Autoreleased; nullptr when the texture is missing.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Point& offset, const Size& originalSize);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Point& getOffset() const { return _offset; }
    void setOffset(const Point& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    // The name the frame cache knows it by ("" when never registered).
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Normalised texture coordinates (v down) of the corners bottom-left, bottom-right,
    // top-left, top-right of `part`, a rectangle of the drawn picture (points from its
    // top-left corner, y down) whose whole lies at `rect` in the texture, stored turned
    // 90° clockwise when rotated.
    static void texCoordsFor(const Texture2D* texture, const Rect& rect, bool rotated,
                             const Rect& part, Point out[4]);

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Point _offset;
    Size _originalSize;
    std::string _name;
};

}  // namespace fe

/*
 * Builds sprite frames, which tie a texture to a region of it, and computes the texture
 * coordinates for drawing a part of such a region. The create functions all end in the longest
 * createWithTexture, where a missing texture turns into a null result.
 */
#include "SpriteFrame.h"

#include "TextureCache.h"

namespace fe {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(textureFile), rect);
}

// Without trimming data the picture counts as untrimmed: no offset, and an original size equal to
// the region's.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
    auto* f = new SpriteFrame();
    if (!f->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        delete f;
        return nullptr;
    }
    return autoreleased(f);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Point& offset, const Size& originalSize) {
    if (!texture) return false;
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

void SpriteFrame::texCoordsFor(const Texture2D* texture, const Rect& rect, bool rotated,
                               const Rect& part, Point out[4]) {
    // Falling back to 1 avoids a division by zero when the texture is missing or empty.
    float tw = texture && texture->getPixelsWide() > 0 ? float(texture->getPixelsWide()) : 1;
    float th = texture && texture->getPixelsHigh() > 0 ? float(texture->getPixelsHigh()) : 1;
    // A picture point (px, py), y down, in texture pixels. Turning the picture 90°
    // clockwise put its top-left corner at the region's top-right.
    auto texel = [&](float px, float py) {
        // With a rotated rect of origin (10, 20) and size 30 x 40, the region spans 40 columns and
        // 30 rows: picture point (0, 0) lands on (50, 20), and (0, 40) on (10, 20).
        Point t = rotated ? Point(rect.origin.x + rect.size.height - py, rect.origin.y + px)
                          : Point(rect.origin.x + px, rect.origin.y + py);
        return Point(t.x / tw, t.y / th);
    };
    // y runs down in part, so getMaxY is its bottom edge.
    out[0] = texel(part.getMinX(), part.getMaxY());
    out[1] = texel(part.getMaxX(), part.getMaxY());
    out[2] = texel(part.getMinX(), part.getMinY());
    out[3] = texel(part.getMaxX(), part.getMinY());
}

}  // namespace fe

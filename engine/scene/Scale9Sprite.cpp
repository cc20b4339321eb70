#include "Scale9Sprite.h"

#include "Log.h"
#include "SpriteFrameCache.h"

#include <algorithm>

namespace fe {

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& centre) {
    auto* s = new Scale9Sprite();
    if (s->initWithSpriteFrame(frame, centre)) return autoreleased(s);
    s->release();
    return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& centre) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, centre);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& centre) {
    if (!frame || !Node::init()) return false;
    _frame = frame;
    setAnchorPoint(Point(0.5f, 0.5f));
    setCapInsets(centre);
    setContentSize(getOriginalSize());
    return true;
}

Size Scale9Sprite::getOriginalSize() const {
    return _frame ? _frame->getRect().size : Size();
}

// A centre reaching past the picture is cut to it, so the slices never sample outside.
void Scale9Sprite::setCapInsets(const Rect& centre) {
    Size full = getOriginalSize();
    float x0 = std::clamp(centre.getMinX(), 0.0f, full.width);
    float x1 = std::clamp(centre.getMaxX(), x0, full.width);
    float y0 = std::clamp(centre.getMinY(), 0.0f, full.height);
    float y1 = std::clamp(centre.getMaxY(), y0, full.height);
    _centre = Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {
// Where the three slices along one axis go: the fixed ends keep their length unless the
// target is shorter than both together, then they shrink in proportion.
void sliceAxis(float before, float after, float target, float out[4]) {
    float ends = before + after;
    float k = ends > target && ends > 0 ? target / ends : 1;
    out[0] = 0;
    out[1] = before * k;
    out[2] = target - after * k;
    out[3] = target;
}
}  // namespace

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = _frame ? _frame->getTexture() : nullptr;
    if (!texture) return;
    const Size full = getOriginalSize();
    // Picture edges (x from the left, y from the top) and node edges (y from the bottom).
    const float px[4] = {0, _centre.getMinX(), _centre.getMaxX(), full.width};
    const float py[4] = {0, _centre.getMinY(), _centre.getMaxY(), full.height};
    float nx[4], ny[4];
    sliceAxis(px[1], full.width - px[2], _contentSize.width, nx);
    sliceAxis(full.height - py[2], py[1], _contentSize.height, ny);

    BlendFunc blend = _blend;
    blend.premultiplied = texture->hasPremultipliedAlpha();
    DrawSource source;
    source.node = this;
    source.textureName = texture->getPath();
    source.frameName = _frame->getName();
    const Color4B color(_displayedColor, _displayedOpacity);
    for (int row = 0; row < 3; ++row) {  // picture rows, top first
        for (int col = 0; col < 3; ++col) {
            Rect part(px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]);
            // Picture row 0 (top) is node row 2 (highest).
            Rect place(nx[col], ny[2 - row], nx[col + 1] - nx[col], ny[3 - row] - ny[2 - row]);
            if (part.size.width <= 0 || part.size.height <= 0 || place.size.width <= 0 ||
                place.size.height <= 0)
                continue;
            Quad q = Quad::fromRect(nodeToWorld, place, color);
            SpriteFrame::texCoordsFor(texture, _frame->getRect(), _frame->isRotated(), part,
                                      q.texCoords);
            renderer.drawQuad(texture, q, blend, source);
        }
    }
}

}  // namespace fe

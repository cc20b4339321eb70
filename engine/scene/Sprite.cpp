/*
 * Turns a texture region or a sprite frame into one textured quad. The creators end in
 * initWithTexture or initWithSpriteFrame, apart from the empty sprite, and later changes of
 * picture pass through the three-argument setTextureRect. That stores the region, sets the content
 * size and calls updateQuad(), which caches the rectangle and texture coordinates that draw()
 * merely transforms and submits. Code that changes the region, trim offset or flips must therefore
 * call updateQuad() afterwards, or the old picture stays on screen.
 */
#include "Sprite.h"

#include "Log.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <utility>

namespace fe {

namespace {
// The shared ending of the creators: init decides whether the new sprite is handed to autorelease
// or released at once, so a failed one does not leak.
template <typename Init>
Sprite* makeSprite(Sprite* s, Init init) {
    if (init(s)) return autoreleased(s);
    s->release();
    return nullptr;
}
}  // namespace

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    // The texture is loaded before a sprite is allocated, so a failed load leaves nothing to undo.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new Sprite(),
                      [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    _texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the texture already in use changes nothing, so the current region and frame survive.
    if (texture == _texture.get()) return;
    _texture = texture;
    // The frame and its trim offset describe the old picture and must go before the quad is
    // rebuilt. A null texture leaves an empty region, for which draw() does nothing.
    _frame = nullptr;
    _unflippedOffset = Point();
    Rect whole = texture ? Rect(Point(), texture->getContentSize()) : Rect();
    setTextureRect(whole, false, whole.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    _unflippedOffset = Point();
    setTextureRect(rect, false, rect.size);
}

// The trim offset is not touched here, so a caller with a new one must store it first, as
// setDisplayFrame does.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep = frame;  // the frame may be the one we already hold
    _frame = frame;
    _texture = frame->getTexture();
    _unflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return;
    }
    setDisplayFrame(frame);
}

// Compares what is shown, not the pointer: a different frame object with the same texture, region
// and rotation also matches. The trim offset is not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated;
}

void Sprite::setFlipX(bool flip) {
    _flipX = flip;
    updateQuad();
}

void Sprite::setFlipY(bool flip) {
    _flipY = flip;
    updateQuad();
}

void Sprite::updateQuad() {
    // The trimmed pixels sit at the untrimmed centre moved by the trim offset; a flip
    // mirrors that offset too.
    Point offset = _unflippedOffset;
    if (_flipX) offset.x = -offset.x;
    if (_flipY) offset.y = -offset.y;
    const Size& full = _contentSize;
    // With a content size of 100 x 80, a region of 60 x 40 and an offset of (5, -3), the corner is
    // at (20 + 5, 20 - 3) = (25, 17). Flipped in x it moves to (15, 17).
    _quadRect =
        Rect((full.width - _rect.size.width) / 2 + offset.x,
             (full.height - _rect.size.height) / 2 + offset.y, _rect.size.width, _rect.size.height);
    SpriteFrame::texCoordsFor(_texture.get(), _rect, _rectRotated, Rect(Point(), _rect.size),
                              _texCoords);
    // Mirroring swaps texture corners and leaves the rectangle's own corners in order. With both
    // flips the four entries end up reversed, which is a half turn.
    if (_flipX) {
        std::swap(_texCoords[0], _texCoords[1]);
        std::swap(_texCoords[2], _texCoords[3]);
    }
    if (_flipY) {
        std::swap(_texCoords[0], _texCoords[2]);
        std::swap(_texCoords[1], _texCoords[3]);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    Quad q = Quad::fromRect(nodeToWorld, _quadRect, Color4B(_displayedColor, _displayedOpacity));
    for (int i = 0; i < 4; ++i) q.texCoords[i] = _texCoords[i];
    // The premultiplied flag is set on a copy, so getBlendFunc() still returns what the caller
    // stored.
    BlendFunc blend = _blend;
    blend.premultiplied = _texture->hasPremultipliedAlpha();
    DrawSource source;
    source.node = this;
    source.textureName = _texture->getPath();
    if (_frame) source.frameName = _frame->getName();
    renderer.drawQuad(_texture.get(), q, blend, source);
}

}  // namespace fe

#pragma once
#include "Node.h"
#include "Renderer.h"
#include "SpriteFrame.h"
#include "Texture2D.h"

#include <string>

namespace fe {

// A picture: a texture region drawn as one quad. The content size is the untrimmed size
// of the picture; a trimmed frame's pixels are placed where they lay before trimming.
class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a texture or frame).
    static Sprite* create();
    // nullptr (and one log line) when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // nullptr (and one log line) when the frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    std::string getClassName() const override { return "Sprite"; }

    // A new texture shows its whole picture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // The region in texture pixels (top-left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Shows the frame: its texture, region, rotation, trim offset and untrimmed size.
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // By name from the frame cache; logged and ignored when absent.
    void setSpriteFrame(const std::string& name);
    // The frame last shown (nullptr when the picture came from a texture).
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    SpriteFrame* displayFrame() const { return _frame.get(); }
    // True when the sprite shows that frame's texture and region.
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    void setFlippedX(bool flip) { setFlipX(flip); }
    void setFlippedY(bool flip) { setFlipY(flip); }
    bool isFlipX() const { return _flipX; }
    bool isFlipY() const { return _flipY; }

    // Normal or additive; the premultiplied flag follows the texture when drawing.
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // The quad's rectangle in the node's space and its texture coordinates (tests,
    // batching).
    const Rect& getQuadRect() const { return _quadRect; }
    const Point* getTexCoords() const { return _texCoords; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    void updateQuad();

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rectRotated = false;
    Point _unflippedOffset;  // trim offset of the frame (points, y up)
    bool _flipX = false, _flipY = false;
    BlendFunc _blend;
    Rect _quadRect;
    Point _texCoords[4];
};

}  // namespace fe

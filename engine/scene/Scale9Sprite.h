#pragma once
#include "Node.h"
#include "Renderer.h"
#include "SpriteFrame.h"

#include <string>

namespace fe {

// A nine-slice picture: the corners keep their size, the edges stretch along one axis
// and the centre rectangle along both as the content size changes. The centre rectangle
// is given in the frame's picture, in points from its top-left corner (y down). A
// trimmed frame is sliced as the trimmed picture.
class Scale9Sprite : public Node {
public:
    // nullptr when the frame is missing.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& centre);
    // nullptr (and one log line) when the frame cache has no such frame.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& centre);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& centre);
    std::string getClassName() const override { return "Scale9Sprite"; }

    void setCapInsets(const Rect& centre);
    const Rect& getCapInsets() const { return _centre; }
    // The size of the frame's picture; the content size starts there.
    Size getOriginalSize() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Scale9Sprite() = default;

    RefPtr<SpriteFrame> _frame;
    Rect _centre;
    BlendFunc _blend;
};

}  // namespace fe

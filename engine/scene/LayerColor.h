/*
 * Declares a layer that draws its content rectangle in a single colour, reusing the size, colour
 * and opacity kept by the node.
 */
#pragma once
#include "Layer.h"
#include "Renderer.h"

namespace fe {

// A layer filled with one colour at its opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    // init() ends up here as well, so an override also sees the default transparent, window-sized
    // setup.
    virtual bool initWithColor(const Color4B& color, float width, float height);
    std::string getClassName() const override { return "LayerColor"; }

    // Going through setContentSize also marks the cached transform stale, which depends on the
    // size through the anchor.
    void changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
    BlendFunc _blend;
};

}  // namespace fe

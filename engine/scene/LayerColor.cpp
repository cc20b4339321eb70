/*
 * Fills a layer's rectangle with one colour. The colour is split into the node's colour and
 * opacity, so parent cascades apply to it, and draw() reads back the displayed values.
 */
#include "LayerColor.h"

#include "Director.h"

namespace fe {

LayerColor* LayerColor::create() {
    LayerColor* l = new LayerColor();
    if (l->init()) return autoreleased(l);
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    if (l->initWithColor(color, width, height)) return autoreleased(l);
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    const Size win = Director::getInstance().getWinSize();
    // Starts fully transparent, so nothing is drawn until an opacity is set.
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come before the size is set, because Layer::init sets the content size to the window's.
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_displayedOpacity == 0) return;
    Quad q = Quad::fromRect(nodeToWorld, Rect(Point(), _contentSize),
                            Color4B(_displayedColor, _displayedOpacity));
    DrawSource source;
    source.node = this;
    // No texture is passed: the quad's own colour is the fill.
    renderer.drawQuad(nullptr, q, _blend, source);
}

}  // namespace fe

/*
 * Draws a subtree through a mask made by a separate stencil node. The stencil has no parent, so
 * this node forwards enter, exit and cleanup to it by hand. Each visit describes the stencil's
 * outline to the renderer, draws the stencil, then draws the children inside the clip.
 */
#include "ClippingNode.h"

#include "DrawNode.h"
#include "Log.h"
#include "Renderer.h"

#include <algorithm>

namespace fe {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* n = new ClippingNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->setStencil(stencil);
    return autoreleased(n);
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    FE_ASSERT(!stencil || !stencil->getParent(), "ClippingNode: the stencil must have no parent");
    if (stencil && stencil->getParent()) return;
    // The old stencil must exit before the assignment, which may drop the last reference to it. A
    // stencil set while this node is off stage gets its onEnter later, from this node's own.
    if (_stencil && _running) _stencil->onExit();
    _stencil = stencil;
    if (_stencil && _running) _stencil->onEnter();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    _alphaThreshold = std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                         bool parentDirty) {
    if (!_visible) return;
    if (!_stencil) {
        Node::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    const AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    const AffineTransform stencilWorld = _stencil->getNodeToParentTransform().concat(world);
    // Content size gives the outline by default; a DrawNode is measured from its triangles
    // instead.
    Rect outline(Point(), _stencil->getContentSize());
    if (auto* drawn = dynamic_cast<DrawNode*>(_stencil.get())) outline = drawn->getDrawnBounds();

    ClipInfo clip;
    clip.kind = ClipInfo::Kind::Stencil;
    clip.node = this;
    // All four corners are transformed because a rotated stencil's outline is no longer an upright
    // rectangle.
    clip.corners[0] = stencilWorld.apply(Point(outline.getMinX(), outline.getMinY()));
    clip.corners[1] = stencilWorld.apply(Point(outline.getMaxX(), outline.getMinY()));
    clip.corners[2] = stencilWorld.apply(Point(outline.getMinX(), outline.getMaxY()));
    clip.corners[3] = stencilWorld.apply(Point(outline.getMaxX(), outline.getMaxY()));
    clip.alphaThreshold = _alphaThreshold;
    clip.inverted = _inverted;

    // The order is fixed: what is drawn between pushClip and beginClippedContent forms the mask,
    // and what follows until popClip is masked. The stencil gets world, not stencilWorld, because
    // its visit applies its own transform; the children likewise start from parentToWorld.
    renderer.pushClip(clip);
    _stencil->visit(renderer, world, parentDirty);
    renderer.beginClippedContent();
    Node::visit(renderer, parentToWorld, parentDirty);
    renderer.popClip();
}

}  // namespace fe

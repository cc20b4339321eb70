#pragma once
#include "Node.h"

namespace fe {

// Shows its children only where the stencil node draws (or, inverted, only where it
// does not). With an alpha threshold below 1, stencil pixels count only where their
// alpha exceeds it, so a sprite's transparent corners do not clip.
// The stencil is not a child: it is drawn with this node's transform and enters and
// leaves the stage with it. Without a stencil, the children draw unclipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    std::string getClassName() const override { return "ClippingNode"; }

    Node* getStencil() const { return _stencil.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    ClippingNode() = default;

    RefPtr<Node> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

}  // namespace fe

#pragma once
#include "Artilery.h"
#include "GemNode.h"
#include "LayerColor.h"
#include "RefPtr.h"
#include "RefVector.h"
#include "ToolEffectLayer.h"

// The cannon booster: a gun drops in from the top, three gems of one colour leave the
// board at once and are marked, the left, centre and right barrels shoot one each, every
// hit makes its gem vanish, the gun leaves and the effect reports.
class ArtileryEffectLayer : public ToolEffectLayer {
public:
    static ArtileryEffectLayer* create();
    bool init() override;
    std::string getClassName() const override { return "ArtileryEffectLayer"; }

    void start() override;
    void setTargets(const fe::RefVector<GemNode>& targets) { _targets = targets; }
    const fe::RefVector<GemNode>& targets() const { return _targets; }
    void highlightTargets();
    void fireLeft();
    void fireCenter();
    void fireRight();
    void fireLeftDidFinished(fe::Node* bullet);
    void fireCenterDidFinished(fe::Node* bullet);
    void fireRightDidFinished(fe::Node* bullet);
    void end();

    Artilery* gun() const { return _gun.get(); }
    fe::LayerColor* dimLayer() const { return _dimLayer.get(); }

protected:
    ArtileryEffectLayer() = default;

private:
    void fireAt(int index, void (Artilery::*barrel)(const fe::Point&, fe::Ref*, fe::SEL_CallFuncN),
                void (ArtileryEffectLayer::*arrived)(fe::Node*));
    void hit(int index, fe::Node* bullet);

    fe::RefPtr<Artilery> _gun;
    fe::RefPtr<fe::LayerColor> _dimLayer;
    fe::RefVector<GemNode> _targets;
};

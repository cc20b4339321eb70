#pragma once
#include "LayerColor.h"
#include "RefPtr.h"
#include "Sprite.h"
#include "ToolEffectLayer.h"

namespace fe {
class ActionInterval;
}

// The shuffle booster: a sunflower swoops in from the right, wobbles in the middle of the
// screen and bursts into petals; while it fades the board exchanges its colours (every gem
// keeps its place), then the screen lightens and the effect reports. Nothing is cleared.
class SunFlowerEffectLayer : public ToolEffectLayer {
public:
    static SunFlowerEffectLayer* create();
    bool init() override;
    std::string getClassName() const override { return "SunFlowerEffectLayer"; }

    void start() override;
    void showParticales();
    void flowerShowDidFinished();
    void end();
    // A turn to the angle and a scaling to the scale, together over the duration.
    static fe::ActionInterval* combineRotateAndScale(float duration, float angle, float scale);

    fe::Sprite* flower() const { return _flower.get(); }
    fe::LayerColor* dimLayer() const { return _dimLayer.get(); }

protected:
    SunFlowerEffectLayer() = default;

private:
    fe::RefPtr<fe::Sprite> _flower;
    fe::RefPtr<fe::LayerColor> _dimLayer;
};

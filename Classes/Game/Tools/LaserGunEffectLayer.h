#pragma once
#include "GemNode.h"
#include "LayerColor.h"
#include "RefPtr.h"
#include "RefVector.h"
#include "Sprite.h"
#include "ToolEffectLayer.h"

#include <vector>

// The laser booster: a gun drops in, every gem of one colour on the tray is taken
// together with as many of that colour from the board as make three, a sight marks the
// first, beams join them, all vanish at once, the tray closes its gaps, the gun leaves and
// the effect reports.
class LaserGunEffectLayer : public ToolEffectLayer {
public:
    static constexpr int kTargetCount = 3;

    static LaserGunEffectLayer* create();
    bool init() override;
    std::string getClassName() const override { return "LaserGunEffectLayer"; }

    void start() override;
    void setTargets(const fe::RefVector<GemNode>& targets) { _targets = targets; }
    const fe::RefVector<GemNode>& targets() const { return _targets; }
    void highlightTargets();
    void disappearTargets();
    void end();

    fe::Sprite* gun() const { return _gun.get(); }
    fe::LayerColor* dimLayer() const { return _dimLayer.get(); }
    fe::Sprite* lightPoint() const { return _lightPoint.get(); }
    const fe::RefVector<fe::Sprite>& beams() const { return _beams; }

protected:
    LaserGunEffectLayer() = default;

private:
    // Takes the tray's gems of one colour, noting where each stood on screen.
    fe::RefVector<GemNode> takeFromTray(std::vector<fe::Point>& world);
    // Up to `missing` gems of the colour from the board: as many as it still holds.
    fe::RefVector<GemNode> takeFromBoard(int missing, int colour);
    void glowLightPoint();
    void drawBeams();

    fe::RefPtr<fe::Sprite> _gun;
    fe::RefPtr<fe::LayerColor> _dimLayer;
    fe::RefVector<GemNode> _targets;
    fe::RefPtr<fe::Sprite> _lightPoint;
    fe::RefVector<fe::Sprite> _beams;
};

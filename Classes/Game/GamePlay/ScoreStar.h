#pragma once
#include "ActionInterval.h"
#include "ParticleSystem.h"
#include "RefPtr.h"
#include "Sprite.h"

// One of the score panel's three target stars; lit, it shows its bright frame and a
// sparkle around it.
class ScoreStar : public fe::Sprite {
public:
    // Returns an autoreleased star, dark, for target index 0.
    static ScoreStar* create();
    std::string getClassName() const override { return "ScoreStar"; }

    // 0 to 2: which target the star stands for (its pictures and sparkle placement).
    void setTargetIndex(int index) { _targetIndex = index; }
    int targetIndex() const { return _targetIndex; }

    // The same state again changes nothing. The sparkle is made on the first lighting
    // and kept by the star while it is dark.
    void setHighlight(bool on, bool animated);
    bool isHighlighted() const { return _highlighted; }
    fe::ParticleSystem* flashEffect() const { return _flash.get(); }

    // Five fading pulses of scale, 1 s in all; also run on the score label.
    static fe::ActionInterval* ScaleShakeAction();

private:
    ScoreStar() = default;

    bool _highlighted = false;
    fe::RefPtr<fe::ParticleSystem> _flash;
    int _targetIndex = 0;
};

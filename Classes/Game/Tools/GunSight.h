#pragma once
#include "Layer.h"
#include "RefPtr.h"
#include "Sprite.h"

// The laser's aiming mark over its first target: a centre that pops up and bursts, and
// four corners that close in and spring apart; it takes itself away when done.
class GunSight : public fe::Layer {
public:
    enum Corner { CornerBottomLeft, CornerTopLeft, CornerBottomRight, CornerTopRight };

    // Returns an autoreleased sight the size of its centre picture.
    static GunSight* create();
    bool init() override;
    std::string getClassName() const override { return "GunSight"; }

    void appearAndSelfRemove();
    void appearDidFinished(fe::Node* node);

    fe::Sprite* corner(Corner which) const { return _corners[which].get(); }
    fe::Sprite* centre() const { return _centre.get(); }
    // Which way a corner lies from the middle: (±1, ±1).
    static fe::Point cornerDirection(Corner which);

protected:
    GunSight() = default;

private:
    fe::Point middle() const;

    fe::RefPtr<fe::Sprite> _corners[4];
    fe::RefPtr<fe::Sprite> _centre;
};

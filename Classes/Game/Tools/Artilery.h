#pragma once
#include "CallFuncN.h"
#include "Layer.h"
#include "RefPtr.h"
#include "Sprite.h"

// The cannon of the cannon booster: a base and three barrels (left, centre, right) that
// recoil, flash and send a bullet along a random curve to a point.
class Artilery : public fe::Layer {
public:
    enum Barrel { BarrelLeft, BarrelCenter, BarrelRight };

    // Returns an autoreleased gun the size of its base.
    static Artilery* create();
    bool init() override;
    std::string getClassName() const override { return "Artilery"; }

    // Fires a barrel at a point in the gun's own coordinates; object->*arrived(bullet) is
    // called when the bullet gets there (the bullet is still on the gun then).
    void fireLeft(const fe::Point& point, fe::Ref* object, fe::SEL_CallFuncN arrived);
    void fireCenter(const fe::Point& point, fe::Ref* object, fe::SEL_CallFuncN arrived);
    void fireRight(const fe::Point& point, fe::Ref* object, fe::SEL_CallFuncN arrived);
    void fire(fe::Sprite* barrel, const fe::Point& point, fe::Ref* object,
              fe::SEL_CallFuncN arrived);
    void selfRemove(fe::Node* node);

    fe::Sprite* bottom() const { return _bottom.get(); }
    fe::Sprite* barrel(Barrel which) const { return _barrels[which].get(); }

protected:
    Artilery() = default;

private:
    fe::RefPtr<fe::Sprite> _bottom;
    fe::RefPtr<fe::Sprite> _barrels[3];
    fe::Point _barrelHomes[3];
};

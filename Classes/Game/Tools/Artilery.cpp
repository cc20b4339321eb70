/*
 * Builds a gun from a base picture and three barrels, and animates single shots from them. The
 * three named fire methods only pick a barrel; the shared one starts the recoil, the flash and the
 * bullet's flight together and returns at once. The caller learns of the landing through its
 * callback and has to remove the bullet itself.
 */
#include "Artilery.h"

#include "Actions.h"
#include "FrameSprite.h"
#include "Random.h"
#include "ToolFrames.h"

namespace {

constexpr float kRecoilStep = 1.0f / 12;
constexpr float kRecoilLift = 17;
constexpr float kBarrelSpread = 50;
constexpr float kBarrelRise = 30;
constexpr float kFlashScale = 0.7f;
constexpr float kBulletWait = 0.05f;
constexpr float kBulletFadeIn = 1.0f / 30;
constexpr float kBulletFlight = 0.6f;
// The curve's control points lean up to 400 points either way at random.
constexpr unsigned kCurveSpread = 800;
constexpr float kCurveLean = 400;

const char* const kFireAnimation = "artillery_fire";

}  // namespace

Artilery* Artilery::create() {
    auto* gun = new Artilery();
    if (gun->init()) return fe::autoreleased(gun);
    gun->release();
    return nullptr;
}

bool Artilery::init() {
    if (!fe::Layer::init()) return false;
    // Makes the anchor point count in placing, so an owner can position the gun by its centre.
    setIgnoreAnchorPointForPosition(false);
    _bottom = createFrameSprite("artilery-bottom.png");
    const fe::Size size = _bottom->getContentSize();
    setContentSize(size);
    const fe::Point middle(size.width / 2, size.height / 2);
    _bottom->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _bottom->setPosition(middle);
    addChild(_bottom, 0);
    const char* names[3] = {"artilery-left.png", "artilery-center.png", "artilery-right.png"};
    for (int i = 0; i < 3; ++i) {
        _barrels[i] = createFrameSprite(names[i]);
        _barrels[i]->setAnchorPoint(fe::Point(0.5f, 0.5f));
        // For i = 0, 1, 2 the barrel stands -50, 0 and 50 points across from the middle.
        _barrelHomes[i] =
            middle + fe::Point(kBarrelSpread * static_cast<float>(i - 1), kBarrelRise);
        _barrels[i]->setPosition(_barrelHomes[i]);
        addChild(_barrels[i], 0);
    }
    return true;
}

void Artilery::fireLeft(const fe::Point& point, fe::Ref* object, fe::SEL_CallFuncN arrived) {
    fire(_barrels[BarrelLeft], point, object, arrived);
}

void Artilery::fireCenter(const fe::Point& point, fe::Ref* object, fe::SEL_CallFuncN arrived) {
    fire(_barrels[BarrelCenter], point, object, arrived);
}

void Artilery::fireRight(const fe::Point& point, fe::Ref* object, fe::SEL_CallFuncN arrived) {
    fire(_barrels[BarrelRight], point, object, arrived);
}

void Artilery::fire(fe::Sprite* barrel, const fe::Point& point, fe::Ref* object,
                    fe::SEL_CallFuncN arrived) {
    if (!barrel) return;
    // A shot fired during a recoil finds the barrel up to 17 points too high, and taking that as
    // home would make it drift. The gun's own barrels therefore use their stored home; another
    // sprite uses its current place.
    fe::Point home = barrel->getPosition();
    for (int i = 0; i < 3; ++i)
        if (_barrels[i].get() == barrel) home = _barrelHomes[i];
    barrel->stopAllActions();
    barrel->setPosition(home);
    barrel->runAction(
        fe::Sequence::create(fe::DelayTime::create(kRecoilStep),
                             fe::MoveBy::create(kRecoilStep, fe::Point(0, kRecoilLift)),
                             fe::MoveTo::create(kRecoilStep, home)));

    // The barrel is centred on its home, so half its height down is its lower edge.
    const fe::Point muzzle(home.x, home.y - barrel->getContentSize().height / 2);
    PlayOnceAndRemove(
        this, CachedFrameAnimation(kFireAnimation, "tools-artilery-fire-%d.png", 10, 1.0f / 24),
        muzzle, kFlashScale, 1);

    fe::Sprite* bullet = createFrameSprite("artilery-bullet.png");
    bullet->setOpacity(0);
    bullet->setAnchorPoint(fe::Point(0.5f, 0.5f));
    bullet->setPosition(muzzle);
    addChild(bullet);
    const float r1 = static_cast<float>(fe::random32() % kCurveSpread);
    const float r2 = static_cast<float>(fe::random32() % kCurveSpread);
    // Both random values run from 0 to 799, so the lean is -400 to 399: r1 = 100 puts the first
    // control point 300 points left of the muzzle.
    const fe::BezierConfig curve{fe::Point(muzzle.x + r1 - kCurveLean, muzzle.y - kCurveLean),
                                 fe::Point(point.x, point.y + r2 - kCurveLean), point};
    // Without a callback a zero delay fills the last step, and the bullet stays on the gun.
    fe::FiniteTimeAction* land = nullptr;
    if (object && arrived)
        land = fe::CallFuncN::create(object, arrived);
    else
        land = fe::DelayTime::create(0);
    // The landing comes about 0.68 s after the call: 0.05 wait, 0.03 fade and 0.6 flight.
    bullet->runAction(fe::Sequence::create(fe::DelayTime::create(kBulletWait),
                                           fe::FadeIn::create(kBulletFadeIn),
                                           fe::BezierTo::create(kBulletFlight, curve), land));
}

void Artilery::selfRemove(fe::Node* node) {
    if (node) node->removeFromParent();
}

/*
 * Runs the laser booster as a chain of timed steps: start brings the gun in, highlightTargets
 * picks and marks the gems, disappearTargets makes them vanish, and end closes the tray's gaps and
 * sends the gun away. Each of the first three schedules its successor with after. The gems are
 * taken from the tray first, since their colour decides what is asked of the board. Once adopted,
 * they are held in _targets, whose order sets the sight's place and the path of the beams.
 */
#include "LaserGunEffectLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "FrameSprite.h"
#include "GemActions.h"
#include "GemsLayer.h"
#include "GemsPoolLayer.h"
#include "GunSight.h"
#include "Log.h"
#include "ToolFrames.h"

#include <cmath>
#include <map>
#include <numbers>

namespace {

// The gun hangs three quarters into the screen; its glow sits near the muzzle.
constexpr float kGunShown = 0.75f;
constexpr float kGlowLeft = 100;
constexpr float kGlowUp = 40;
constexpr int kGunZ = 10;
constexpr int kGlowZ = 11;
constexpr int kBeamZ = 15;
constexpr int kSightZ = 100;

constexpr float kFrame = 1.0f / 24;
constexpr float kAim = 23 * kFrame;  // from the marking to the vanishing
constexpr float kVanishFramesPerSecond = 24;
constexpr float kVanish = 22 * kFrame;  // from the vanishing to the end

constexpr float kBeamThin = 0.63f;
constexpr float kBeamFull = 1.0f;
constexpr float kBeamBurst = 1.21f;

const char* const kLaserSound = "audio/laser.mp3";

}  // namespace

LaserGunEffectLayer* LaserGunEffectLayer::create() {
    auto* layer = new LaserGunEffectLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

bool LaserGunEffectLayer::init() {
    if (!ToolEffectLayer::init()) return false;
    const fe::Size size = getContentSize();
    _gun = createFrameSprite("lasergun.png");
    _dimLayer = addDimLayer();
    _gun->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _gun->setPosition(fe::Point(0, 0));
    addChild(_gun, kGunZ);
    const fe::Size gun = _gun->getContentSize();
    _lightPoint = createFrameSprite("gunsight-light-point.png");
    _lightPoint->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _lightPoint->setPosition(fe::Point(size.width - gun.width / 2 - kGlowLeft,
                                       size.height - kGunShown * gun.height + kGlowUp));
    _lightPoint->setScale(0);
    addChild(_lightPoint, kGlowZ);
    for (int i = 0; i < kTargetCount; ++i)
        _beams.pushBack(createFrameSprite("gunsight-light-line.png"));
    return true;
}

void LaserGunEffectLayer::start() {
    bringGunIn(_gun, kGunShown, _dimLayer);
    after(kGunMove, &LaserGunEffectLayer::highlightTargets);
}

fe::RefVector<GemNode> LaserGunEffectLayer::takeFromTray(std::vector<fe::Point>& world) {
    GemsPoolLayer* tray = gemsPoolLayer();
    if (!tray) return {};
    // Each gem's place on screen is read from the node it stands on (a settled gem sits in
    // the tray's container, which bounces) before the take leaves it on none.
    std::map<const GemNode*, fe::Point> onScreen;
    for (GemNode* gem : tray->gems()) {
        const fe::Node* on = gem->getParent() ? gem->getParent() : tray;
        // Positions are local to the parent, so they are turned into world coordinates, which
        // still hold once the gem has left it.
        onScreen[gem] = on->convertToWorldSpace(gem->getPosition());
    }
    fe::RefVector<GemNode> taken = tray->getSomeGemsAndClear(true);
    for (GemNode* gem : taken) world.push_back(onScreen[gem]);
    return taken;
}

fe::RefVector<GemNode> LaserGunEffectLayer::takeFromBoard(int missing, int colour) {
    GemsLayer* board = gemsLayer();
    if (!board || missing <= 0) return {};
    // A board that holds fewer of the colour than are missing (a hand-made map, colours
    // not dealt in threes) gives what it has, so the colour still leaves the tray.
    for (int count = missing; count > 0; --count) {
        // With 2 missing it asks for 2, then for 1; an empty answer moves on to the smaller
        // number.
        fe::RefVector<GemNode> taken = board->getSpecialGemsAndClear(count, colour, true);
        if (!taken.empty()) {
            if (count < missing)
                fe::log("LaserGunEffectLayer: the board holds %d of colour %d, %d were missing",
                        count, colour, missing);
            return taken;
        }
    }
    fe::log("LaserGunEffectLayer: the board holds none of colour %d, %d were missing", colour,
            missing);
    return {};
}

void LaserGunEffectLayer::highlightTargets() {
    AudioManager::sharedManager()->playEffect(kLaserSound);
    transparentGems();
    std::vector<fe::Point> world;
    fe::RefVector<GemNode> targets = takeFromTray(world);
    if (targets.empty()) {
        // The toolbox lets the laser start only with a gem on the tray, and nothing changes
        // the tray's picks while an effect runs; leave without a shot.
        fe::log("LaserGunEffectLayer: no gem on the tray");
        // end still has to run so that the gun leaves and the effect finishes; the return keeps
        // targets.at(0) from being read on an empty list.
        end();
        return;
    }
    const int fromTray = static_cast<int>(targets.size());
    GemsLayer* board = gemsLayer();
    // Two gems from the tray leave 1 to find; three leave 0, and takeFromBoard returns at once.
    // The body runs only if a board gave gems, so board is not null there.
    for (GemNode* gem : takeFromBoard(kTargetCount - fromTray, targets.at(0)->getGemColor())) {
        targets.pushBack(gem);
        world.push_back(board->convertToWorldSpace(gem->getPosition()));
    }
    // The sight and the beams read the gems' positions as this layer's own, so adoption has to
    // come first.
    for (size_t i = 0; i < targets.size(); ++i) adoptTarget(targets.at(i), world[i]);
    setTargets(targets);

    GunSight* sight = GunSight::create();
    sight->setAnchorPoint(fe::Point(0.5f, 0.5f));
    sight->setPosition(_targets.at(0)->getPosition());
    addChild(sight, kSightZ);
    sight->appearAndSelfRemove();
    glowLightPoint();
    drawBeams();
    after(kAim, &LaserGunEffectLayer::disappearTargets);
}

void LaserGunEffectLayer::glowLightPoint() {
    _lightPoint->stopAllActions();
    _lightPoint->setScale(0);
    struct Beat {
        float duration, scale;
    };
    // The steps add up to 28 frames. The flare to 4.5 covers frames 19 to 24, so it peaks just as
    // the first beam, due at frame 23, fades in.
    std::vector<fe::FiniteTimeAction*> steps{fe::DelayTime::create(4 * kFrame)};
    for (Beat b : {Beat{4 * kFrame, 1.2f}, Beat{2 * kFrame, 0.97f}, Beat{2 * kFrame, 1.2f},
                   Beat{2 * kFrame, 0.97f}, Beat{3 * kFrame, 1.38f}, Beat{2 * kFrame, 1.1f},
                   Beat{5 * kFrame, 4.5f}, Beat{4 * kFrame, 0.0f}})
        steps.push_back(fe::ScaleTo::create(b.duration, b.scale));
    _lightPoint->runAction(fe::Sequence::create(steps));
}

void LaserGunEffectLayer::drawBeams() {
    for (size_t i = 0; i < _targets.size() && i < _beams.size(); ++i) {
        const fe::Point from =
            i == 0 ? _lightPoint->getPosition() : _targets.at(i - 1)->getPosition();
        const fe::Point to = _targets.at(i)->getPosition();
        const float length = std::hypot(to.x - from.x, to.y - from.y);
        fe::Sprite* beam = _beams.at(i);
        beam->stopAllActions();
        // Anchored at its left end, the beam stretches from its starting point towards the gem.
        beam->setAnchorPoint(fe::Point(0, 0.5f));
        beam->setPosition(from);
        // The distance itself serves as the scale, which suits a line picture one point wide.
        beam->setScaleX(length);
        beam->setScaleY(kBeamThin);
        // Rotation runs clockwise while y grows upwards, hence from.y - to.y: a gem straight below
        // gives atan2 of a positive value and 0, which is 90 degrees, pointing down.
        beam->setRotation(std::atan2(from.y - to.y, to.x - from.x) * 180 /
                          std::numbers::pi_v<float>);
        beam->setOpacity(0);
        if (!beam->getParent()) addChild(beam, kBeamZ);
        // The beams start at frames 23, 24.5 and 26 and each takes 6, so the last is gone at frame
        // 32, well before end at frame 45. The scalings repeat length for x so that just the
        // thickness changes.
        beam->runAction(fe::Sequence::create(
            fe::DelayTime::create((23 + 1.5f * static_cast<float>(i)) * kFrame),
            fe::FadeIn::create(2 * kFrame),
            fe::Spawn::create(fe::FadeIn::create(kFrame),
                              fe::ScaleTo::create(kFrame, length, kBeamFull)),
            fe::DelayTime::create(kFrame),
            fe::Spawn::create(fe::FadeOut::create(2 * kFrame),
                              fe::ScaleTo::create(2 * kFrame, length, kBeamBurst))));
    }
}

void LaserGunEffectLayer::disappearTargets() {
    for (GemNode* gem : _targets)
        if (fe::Action* vanish =
                DisappearAction(gem, kVanishFramesPerSecond, static_cast<ToolEffectLayer*>(this),
                                &ToolEffectLayer::selfRemove))
            gem->runAction(vanish);
    // The wait does not hang on the vanish actions, so end comes even when DisappearAction gives
    // none.
    after(kVanish, &LaserGunEffectLayer::end);
}

void LaserGunEffectLayer::end() {
    if (GemsPoolLayer* tray = gemsPoolLayer()) tray->rearrangeNodes();
    takeGunAway(_gun, _dimLayer);
}

/*
 * Plays the cannon booster: the gun comes in, three gems are taken from the board and framed, and
 * the barrels shoot them one after another. Delayed steps chain the first half, from start to
 * fireRight; the bullets' arrivals drive the second, where hit starts a gem's vanishing and the
 * right barrel's arrival sends the gun away. Shooting and hitting share the target list, so its
 * order must not change between them.
 */
#include "ArtileryEffectLayer.h"

#include "Actions.h"
#include "AudioManager.h"
#include "FrameSprite.h"
#include "GemActions.h"
#include "GemsLayer.h"
#include "Log.h"
#include "ToolFrames.h"

namespace {

constexpr float kShotInterval = 0.25f;
constexpr float kBorderFadeIn = 0.5f;
constexpr float kAppearScale = 0.7f;
constexpr int kGunZ = 10;

const char* const kFireSound = "audio/artillery-fire.mp3";
const char* const kHitSound = "audio/gem_dispel_item.mp3";
const char* const kAppearAnimation = "artillery_effect_appear";

}  // namespace

ArtileryEffectLayer* ArtileryEffectLayer::create() {
    auto* layer = new ArtileryEffectLayer();
    if (layer->init()) return fe::autoreleased(layer);
    layer->release();
    return nullptr;
}

bool ArtileryEffectLayer::init() {
    if (!ToolEffectLayer::init()) return false;
    _dimLayer = addDimLayer();
    _gun = Artilery::create();
    _gun->setAnchorPoint(fe::Point(0.5f, 0.5f));
    _gun->setPosition(fe::Point(0, 0));
    addChild(_gun, kGunZ);
    return true;
}

void ArtileryEffectLayer::start() {
    bringGunIn(_gun, 1.0f, _dimLayer);
    after(kGunMove, &ArtileryEffectLayer::highlightTargets);
}

void ArtileryEffectLayer::highlightTargets() {
    transparentGems();
    GemsLayer* board = gemsLayer();
    fe::RefVector<GemNode> taken;
    if (board) taken = board->getThreeGemsAndClear(true);
    // The gem's position is in the board's coordinates, so the board converts it to world space
    // for the hand-over.
    for (GemNode* gem : taken) adoptTarget(gem, board->convertToWorldSpace(gem->getPosition()));
    setTargets(taken);
    if (_targets.empty()) {
        // The toolbox lets the cannon start only with three of a colour on the board, and
        // nothing changes the board while an effect runs; leave without a shot.
        fe::log("ArtileryEffectLayer: no three gems of one colour on the board");
        // Returning here leaves the shots unscheduled, so no arrival can end the effect a second
        // time.
        end();
        return;
    }
    fe::Animation* appear =
        CachedFrameAnimation(kAppearAnimation, "tools-gemborder-appear-%d.png", 8, 1.0f / 18);
    for (GemNode* gem : _targets) {
        const fe::Size box = gem->getContentSize();
        const fe::Point middle(box.width / 2, box.height / 2);
        fe::Sprite* border = createFrameSprite("tools-gem-border.png");
        border->setAnchorPoint(fe::Point(0.5f, 0.5f));
        border->setPosition(middle);
        border->setOpacity(0);
        // As a child of the gem, the border moves with it. Its 0.5 s fade is over before the first
        // bullet lands, about 0.93 s after this step: 0.25 wait plus 0.68 flight.
        gem->addChild(border);
        border->runAction(fe::FadeIn::create(kBorderFadeIn));
        PlayOnceAndRemove(gem, appear, middle, kAppearScale, 0);
    }
    after(kShotInterval, &ArtileryEffectLayer::fireLeft);
}

void ArtileryEffectLayer::fireAt(int index,
                                 void (Artilery::*barrel)(const fe::Point&, fe::Ref*,
                                                          fe::SEL_CallFuncN),
                                 void (ArtileryEffectLayer::*arrived)(fe::Node*)) {
    if (index >= static_cast<int>(_targets.size())) return;
    // The target's position is read in this layer's coordinates but the barrel wants the gun's, so
    // it goes through world space.
    const fe::Point world = convertToWorldSpace(_targets.at(index)->getPosition());
    (_gun.get()->*barrel)(_gun->convertToNodeSpace(world), this,
                          static_cast<fe::SEL_CallFuncN>(arrived));
    AudioManager::sharedManager()->playEffect(kFireSound);
}

void ArtileryEffectLayer::fireLeft() {
    fireAt(0, &Artilery::fireLeft, &ArtileryEffectLayer::fireLeftDidFinished);
    // The next shot is timed from this firing, not from the landing. Shots leave 0.25, 0.5 and
    // 0.75 s after the highlight, so all three bullets are in the air together for a moment.
    after(kShotInterval, &ArtileryEffectLayer::fireCenter);
}

void ArtileryEffectLayer::fireCenter() {
    fireAt(1, &Artilery::fireCenter, &ArtileryEffectLayer::fireCenterDidFinished);
    after(kShotInterval, &ArtileryEffectLayer::fireRight);
}

void ArtileryEffectLayer::fireRight() {
    fireAt(2, &Artilery::fireRight, &ArtileryEffectLayer::fireRightDidFinished);
}

void ArtileryEffectLayer::hit(int index, fe::Node* bullet) {
    // The gun leaves a landed bullet in place, so it is removed here, even when no target has this
    // index.
    if (bullet) bullet->removeFromParent();
    AudioManager::sharedManager()->playEffect(kHitSound);
    if (index >= static_cast<int>(_targets.size())) return;
    GemNode* gem = _targets.at(index);
    if (fe::Action* vanish =
            DisappearAction(gem, static_cast<ToolEffectLayer*>(this), &ToolEffectLayer::selfRemove))
        gem->runAction(vanish);
}

void ArtileryEffectLayer::fireLeftDidFinished(fe::Node* bullet) {
    hit(0, bullet);
}

void ArtileryEffectLayer::fireCenterDidFinished(fe::Node* bullet) {
    hit(1, bullet);
}

void ArtileryEffectLayer::fireRightDidFinished(fe::Node* bullet) {
    hit(2, bullet);
    // The right barrel fires last and flights take equally long, so this is the final arrival.
    // Once shooting has begun, the effect ends only from here, without waiting for the third gem's
    // vanishing.
    end();
}

void ArtileryEffectLayer::end() {
    takeGunAway(_gun, _dimLayer);
}

// The board's own animations: the drop-in at the start of an attempt, the shuffle and
// the see-through mode.
#include "AudioManager.h"
#include "CallFunc.h"
#include "CallFuncN.h"
#include "DelayTime.h"
#include "Director.h"
#include "EaseIn.h"
#include "EaseOut.h"
#include "FadeOut.h"
#include "FadeTo.h"
#include "GemsLayer.h"
#include "IGamePlayLayer.h"
#include "MoveBy.h"
#include "MoveTo.h"
#include "Random.h"
#include "ScaleTo.h"
#include "Sequence.h"
#include "SkewTo.h"
#include "Spawn.h"

#include <algorithm>

namespace {

// At one gem per 0.09 s, a board of 100 gems takes about 9 s to send off.
constexpr float kDropInterval = 0.09f;
constexpr float kFallSpeed = 1200;  // points a second
constexpr unsigned char kSeeThrough = 166;
// The layer's own shake during the shuffle; the play screen may move the layer too.
constexpr int kShuffleTag = 1;

// Fall, squash on landing, spring back, settle; then the board hears of it.
fe::FiniteTimeAction* dropAction(GemNode* gem, float fall, GemsLayer* board) {
    // Every step is built from the origin place and scale, not the current ones, so the bounce
    // leaves no offset: the MoveBy lifts the gem 20 points and the next MoveTo brings it back to
    // origin.
    const fe::Point origin = gem->originPosition();
    const float s0 = gem->originScale();
    return fe::Sequence::create(
        fe::EaseIn::create(fe::MoveTo::create(fall, origin), 1.3f),
        fe::EaseOut::create(
            fe::Spawn::create(fe::SkewTo::create(1.0f / 15, 2.7f, -9.5f),
                              fe::ScaleTo::create(1.0f / 15, s0 * 0.983f, s0 * 1.025f),
                              fe::MoveBy::create(1.0f / 15, fe::Point(0, 20))),
            2.0f),
        fe::EaseOut::create(
            fe::Spawn::create(fe::SkewTo::create(1.0f / 15, -2.5f, 3.2f),
                              fe::ScaleTo::create(1.0f / 15, s0 * 0.993f, s0 * 1.008f),
                              fe::MoveTo::create(1.0f / 15, origin)),
            1.89f),
        fe::SkewTo::create(1.0f / 30, -0.2f, -0.9f),
        fe::Spawn::create(fe::SkewTo::create(1.0f / 30, 0, 0), fe::ScaleTo::create(1.0f / 30, s0)),
        fe::CallFuncN::create(board, &GemsLayer::gemDropFinished));
}

}  // namespace

// Resets what an earlier run may have left before the timer starts. Without gems the list stays
// empty and the first tick ends the animation.
void GemsLayer::runStartAnimation() {
    _startAnimationRunning = true;
    _dropFloor = 0;
    _dropList.clear();
    _lastDroppedGem = nullptr;
    _gemsFalling = 0;
    loadDropFloor(0);
    schedule(&GemsLayer::dropTick, kDropInterval);
}

// Leaves _dropFloor at the floor it loaded, so dropTick can go on from _dropFloor + 1. With gems
// on floors 0 and 2 only, asking for 1 loads 2.
bool GemsLayer::loadDropFloor(int floor) {
    _dropList.clear();
    const int floors = _tree ? _tree->getFloorCount() : 0;
    // A floor without gems under one with gems is passed over.
    for (_dropFloor = floor; _dropFloor < floors; ++_dropFloor) {
        for (GemNode* gem : _tree->getGemsArray(_dropFloor)) _dropList.pushBack(gem);
        if (!_dropList.empty()) return true;
    }
    return false;
}

// Sends down one random gem of the loaded floor per tick. A floor is used up before the next one
// is loaded, so lower gems start first.
void GemsLayer::dropTick(float) {
    if (_dropList.empty()) {
        // Nothing at all to drop: the board is ready at once.
        unschedule(&GemsLayer::dropTick);
        finishStartAnimation();
        return;
    }
    const size_t index = fe::random32() % _dropList.size();
    fe::RefPtr<GemNode> gem = _dropList.at(index);
    _dropList.erase(index);

    const fe::Point origin = gem->originPosition();
    gem->setPosition(fe::Point(origin.x, fe::Director::getInstance().getWinSize().height));
    if (!gem->getParent()) addChild(gem, ZOrder(gem));
    // Distance over speed: from height 960 to a place at 360 the fall takes 600 / 1200 = 0.5 s. A
    // place above the window's top would give a negative time, hence the lower bound of 0.
    const float fall = std::max(0.0f, (gem->getPositionY() - origin.y) / kFallSpeed);
    gem->runAction(dropAction(gem, fall, this));
    ++_gemsFalling;
    // A father is a gem that this one covers. The time passed for its darkening is the fall plus
    // 0.05 s, which ties it to the landing.
    for (QuadrantEnum q :
         {QuadrantTopRight, QuadrantTopLeft, QuadrantBottomRight, QuadrantBottomLeft})
        if (GemNode* father = gem->getGemFather(q)) father->setMask(true, true, fall + 0.05f);

    if (_dropList.empty() && !loadDropFloor(_dropFloor + 1)) {
        unschedule(&GemsLayer::dropTick);
        // Set once nothing is left to drop; it tells gemDropFinished that a falling count of 0 is
        // the end and not a pause between two drops.
        _lastDroppedGem = gem;
    }
}

void GemsLayer::gemDropFinished(fe::Node*) {
    AudioManager::sharedManager()->playEffect("audio/gem-drop.mp3");
    if (_gemsFalling > 0) --_gemsFalling;
    // A gem dropped early from low down falls longer than the last one, dropped high up:
    // the board is ready when the last has been dropped and every gem has landed.
    if (_startAnimationRunning && _lastDroppedGem && _gemsFalling == 0) finishStartAnimation();
}

void GemsLayer::skipStartAnimation() {
    if (!_startAnimationRunning) return;
    unschedule(&GemsLayer::dropTick);
    for (GemNode* gem : allGems()) {
        if (!gem->getParent()) addChild(gem, ZOrder(gem));
        gem->setPosition(gem->originPosition());
        // Normally the drop of a covering gem darkens the one below; for gems not dropped yet that
        // has to happen here.
        if (gem->getGemDepth() > 0) gem->setMask(true, false, 0);
        gem->setSkewX(0);
        gem->setSkewY(0);
        gem->setScale(gem->originScale());
        // This also drops the call-back at the end of the fall, so gemDropFinished does not run
        // for these gems and the end is reported once, below.
        gem->stopAllActions();
    }
    finishStartAnimation();
}

// The last landing, a skip and an empty board all end here. The flag is cleared before the play
// screen is told, so that it finds the animation over.
void GemsLayer::finishStartAnimation() {
    _startAnimationRunning = false;
    _gemsFalling = 0;
    _dropList.clear();
    if (_gameLayer) _gameLayer->gameReadyOver();
}

void GemsLayer::setTransparentMode(bool transparent) {
    const unsigned char opacity = transparent ? kSeeThrough : 255;
    for (GemNode* gem : allGems()) gem->runAction(fe::FadeTo::create(2.0f / 15, opacity));
}

// The gems have faded out after 1/3 + 1/4 + 1/12 = 2/3 s, while the layer's shake lasts 1/3 + 3 ×
// 1/6 = 5/6 s. The colours therefore change about 1/6 s after the gems have gone from sight.
void GemsLayer::rearrangeAllGems() {
    setTransparentMode(true);
    for (GemNode* gem : allGems())
        gem->runAction(fe::Sequence::create(
            fe::FadeTo::create(1.0f / 3, kSeeThrough), fe::DelayTime::create(0.25f),
            fe::Spawn::create(fe::MoveBy::create(1.0f / 12, fe::Point(0, 30)),
                              fe::FadeOut::create(1.0f / 12))));
    // Must be read before the shake starts, as both the shake's last move and stopShuffle return
    // to it.
    _shuffleHome = getPosition();
    fe::Sequence* shake = fe::Sequence::create(
        fe::DelayTime::create(1.0f / 3), fe::MoveBy::create(1.0f / 6, fe::Point(0, -30)),
        fe::MoveBy::create(1.0f / 6, fe::Point(0, 100)), fe::MoveTo::create(1.0f / 6, _shuffleHome),
        fe::CallFunc::create(this, &GemsLayer::shuffleColours));
    shake->setTag(kShuffleTag);
    runAction(shake);
}

// Once the shake has ended its tag is no longer found, and the layer is left where it stands.
void GemsLayer::stopShuffle() {
    if (!getActionByTag(kShuffleTag)) return;
    stopActionByTag(kShuffleTag);
    setPosition(_shuffleHome);
}

// Runs as the last step of the shake. The gems come back from 200 points above their places, and
// the fade to 255 also ends the see-through mode begun in rearrangeAllGems.
void GemsLayer::shuffleColours() {
    if (!_tree) return;
    _tree->rearrangeGemNodes();
    for (GemNode* gem : allGems()) {
        gem->setPosition(gem->originPosition() + fe::Point(0, 200));
        gem->runAction(fe::Spawn::create(fe::FadeTo::create(1.0f / 3, 255),
                                         fe::MoveTo::create(1.0f / 3, gem->originPosition())));
    }
}

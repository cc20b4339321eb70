/*
 * Builds a gem's travel and vanishing as timed action sequences. The travelling ones divide a
 * distance by a fixed speed, so their timing is settled when they are built, not when they run.
 * Vanishing has two halves: a burst sprite started on the gem during the call, and a fade handed
 * back for the caller to run. Only the burst frames outlive a call, in the shared animation cache.
 */
#include "GemActions.h"

#include "Animate.h"
#include "AnimationCache.h"
#include "BezierTo.h"
#include "CallFuncN.h"
#include "EaseIn.h"
#include "EaseOut.h"
#include "FadeOut.h"
#include "GemNode.h"
#include "Log.h"
#include "MoveBy.h"
#include "MoveTo.h"
#include "ScaleTo.h"
#include "Spawn.h"
#include "SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr float kFlySpeed = 1400;    // points a second
constexpr float kInsertSpeed = 800;  // points a second, also for rearranging
constexpr float kLiftTime = 0.14f;
constexpr float kDefaultFramesPerSecond = 40;
constexpr int kDisappearFrames = 17;

// Without an owner the animation still runs; it just reports to nobody.
fe::CallFuncN* callBack(fe::Ref* object, fe::SEL_CallFuncN selector) {
    // The empty action fills the same slot in the sequence, so no builder needs a separate path
    // for a missing callback.
    if (object && selector) return fe::CallFuncN::create(object, selector);
    return fe::CallFuncN::create([](fe::Node*) {});
}

fe::Sequence* tagged(fe::Sequence* sequence, int tag) {
    if (sequence) sequence->setTag(tag);
    return sequence;
}

bool hasGem(const GemNode* gem, const char* which) {
    if (!gem) fe::log("%s: no gem to animate", which);
    return gem != nullptr;
}

float distance(const fe::Point& a, const fe::Point& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

fe::Animation* disappearAnimation(float framesPerSecond) {
    auto* cache = fe::AnimationCache::getInstance();
    // A hit ignores framesPerSecond: after a first call at 40 a frame lasts 0.025 s, and a later
    // call at 20 keeps that pace although its fade takes 0.9 s.
    if (fe::Animation* cached = cache->getAnimation(kGemDisappearAnimation)) return cached;
    std::vector<fe::SpriteFrame*> frames;
    auto* frameCache = fe::SpriteFrameCache::getInstance();
    for (int i = 1; i <= kDisappearFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "game-disappear-%d.png", i);
        fe::SpriteFrame* frame = frameCache->getSpriteFrameByName(name);
        if (!frame) {
            // Kept now, a burst without frames would stay for the rest of the run, even
            // once the atlas is loaded; this gem vanishes without one.
            fe::log("DisappearAction: no sprite frame %s yet, no burst", name);
            return nullptr;
        }
        frames.push_back(frame);
    }
    fe::Animation* animation =
        fe::Animation::createWithSpriteFrames(frames, 1.0f / framesPerSecond);
    if (animation) cache->addAnimation(animation, kGemDisappearAnimation);
    return animation;
}

}  // namespace

fe::Sequence* FlyAction(GemNode* gem, const fe::Point& target, fe::Ref* object,
                        fe::SEL_CallFuncN afterLift, fe::SEL_CallFuncN afterFly) {
    if (!hasGem(gem, "FlyAction")) return nullptr;
    const fe::Point p = gem->getPosition();
    const float dx = target.x - p.x;
    // Only the duration uses this lowered point; the curve still gets target itself. From (100,
    // 100) to (100, 860) dy is 700, so the flight takes 0.5 s plus the fixed 0.15 s, which also
    // keeps it above zero at no distance.
    const float dy = target.y - p.y - 60;
    const float flight = std::sqrt((dx * dx + dy * dy) / (kFlySpeed * kFlySpeed)) + 0.15f;

    auto* lift = fe::EaseOut::create(
        fe::Spawn::create(fe::ScaleTo::create(kLiftTime, 1.6f),
                          fe::MoveTo::create(kLiftTime, fe::Point(p.x, p.y + 40))),
        2.0f);
    // p was read before the lift, so the 40-point rise is not in these points. From (100, 100) to
    // (300, 860) the middle one is (200, 768).
    const fe::BezierConfig curve{p, fe::Point((p.x + target.x) * 0.5f, (p.y + target.y) * 0.8f),
                                 target};
    auto* fly = fe::Spawn::create(fe::EaseIn::create(fe::ScaleTo::create(flight, 0.875f), 2.5f),
                                  fe::EaseOut::create(fe::BezierTo::create(flight, curve), 1.5f));
    return tagged(
        fe::Sequence::create(lift, callBack(object, afterLift), fly, callBack(object, afterFly)),
        GemActionTagFly);
}

fe::Sequence* InsertAction(GemNode* gem, const fe::Point& target, fe::Ref* object,
                           fe::SEL_CallFuncN done) {
    if (!hasGem(gem, "InsertAction")) return nullptr;
    const float time = distance(gem->getPosition(), target) / kInsertSpeed;
    return tagged(fe::Sequence::create(fe::MoveTo::create(time, target), callBack(object, done)),
                  GemActionTagInsert);
}

fe::Sequence* RearrangeAction(GemNode* gem, const fe::Point& target, fe::Ref* object,
                              fe::SEL_CallFuncN done) {
    if (!hasGem(gem, "RearrangeAction")) return nullptr;
    const float time = distance(gem->getPosition(), target) / kInsertSpeed;
    fe::FiniteTimeAction* move = nullptr;
    // The overshoot gets the time of the plain distance, so its first leg is faster than
    // kInsertSpeed: a move of 80 points takes 0.1 s but covers 105. An equal x goes straight.
    if (target.x > gem->getPositionX()) {
        // Moving right it overshoots by 25 points and comes back.
        move = fe::Sequence::create(
            fe::EaseOut::create(fe::MoveTo::create(time, target + fe::Point(25, 0)), 2.0f),
            fe::EaseIn::create(fe::MoveTo::create(0.1f, target), 2.0f));
    } else {
        move = fe::MoveTo::create(time, target);
    }
    // The way back is a MoveTo, not a MoveBy of -10, so the gem ends exactly on target.
    auto* wobble =
        fe::Sequence::create(fe::EaseOut::create(fe::MoveBy::create(0.1f, fe::Point(10, 0)), 2.0f),
                             fe::EaseIn::create(fe::MoveTo::create(0.1f, target), 2.0f));
    return tagged(fe::Sequence::create(move, wobble, callBack(object, done)),
                  GemActionTagRearrange);
}

fe::Sequence* DisappearAction(GemNode* gem, float framesPerSecond, fe::Ref* object,
                              fe::SEL_CallFuncN done) {
    if (!hasGem(gem, "DisappearAction")) return nullptr;
    // Written as a negation so that NaN is caught too; the rate is a divisor further down.
    if (!(framesPerSecond > 0)) {
        fe::log("DisappearAction: frame rate %g is not positive, using %g", framesPerSecond,
                kDefaultFramesPerSecond);
        framesPerSecond = kDefaultFramesPerSecond;
    }
    // Without frames only the burst is dropped; the fade is still returned, so done is still
    // reached.
    if (fe::Animation* animation = disappearAnimation(framesPerSecond)) {
        // The burst belongs to the gem and goes with it.
        fe::Sprite* burst = fe::Sprite::create();
        burst->setAnchorPoint(fe::Point(0.5f, 0.5f));
        const fe::Size& size = gem->getContentSize();
        burst->setPosition(fe::Point(size.width * 0.5f, size.height * 0.5f));
        gem->addChild(burst);
        burst->runAction(fe::Animate::create(animation));
    }
    // At 40 frames a second the fade lasts 0.45 s and the 17 burst frames 0.425 s, so a fade run
    // at once ends after the burst.
    return tagged(
        fe::Sequence::create(fe::FadeOut::create(18.0f / framesPerSecond), callBack(object, done)),
        GemActionTagDisappear);
}

fe::Sequence* DisappearAction(GemNode* gem, fe::Ref* object, fe::SEL_CallFuncN done) {
    return DisappearAction(gem, kDefaultFramesPerSecond, object, done);
}

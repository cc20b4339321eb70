/*
 * Builds a level button from a box picture, a star badge and a hanging ticket, and runs its unlock
 * and highlight effects. create reads the record's values and hands them to initWithLevel; from
 * then on the setters keep the three parts in step. The star count decides which box picture is
 * used, so setStarCount ends by calling setGiftBoxType again. The unlock effect is one action
 * sequence on the ticket that calls back into this class twice, first to start the flash and then
 * to swap the lock for the number.
 */
#include "LevelSprite.h"

#include "Actions.h"
#include "AnimationCache.h"
#include "AudioManager.h"
#include "ImageHelper.h"
#include "LevelRecord.h"
#include "ParticleSystemQuad.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"

#include <cstdio>
#include <iterator>
#include <vector>

using namespace fe;

namespace {

// Both points are measured from the box's lower left corner, because the box sprite sits at the
// origin with anchor (0, 0).
struct BoxLayout {
    Point plate, badge;
};
// Where the plate hangs and the badge sits on each gift box, box kinds 1 to 7.
constexpr BoxLayout kBoxLayouts[] = {
    {{157.7714f, 107.9898f}, {27.9641f, 95.7805f}},
    {{155.6107f, 204.8672f}, {21.8849f, 193.5873f}},
    {{179.3578f, 85.9374f}, {31.8818f, 84.8333f}},
    {{154.8826f, 117.0156f}, {27.9641f, 113.8153f}},
    {{150.8006f, 93.0185f}, {22.0201f, 83.8248f}},
    {{162.6925f, 242.6803f}, {45.9219f, 221.7843f}},
    {{134.6725f, 222.8349f}, {18.0158f, 213.7434f}},
};

// The plate swings and hangs still again; between the two swings the lock turns into
// the number. Durations in thirtieths of a second, angles in degrees.
struct Swing {
    int thirtieths;
    // An absolute angle for RotateTo, not a step from the entry before.
    float angle;
};
// Adds up to 21 thirtieths, so the flash starts after 0.7 seconds.
constexpr Swing kFirstSwing[] = {{5, -37},  {4, 22.9f},  {3, -27.7f}, {2, 14.9f}, {2, -14.7f},
                                 {2, 9.2f}, {1, -12.7f}, {1, 0},      {1, -13.2f}};
// Three thirtieths more: the number appears 0.8 seconds in, while the flash of about 0.71 seconds
// is still playing.
constexpr Swing kFlashSwing[] = {{1, 0}, {1, -13.2f}, {1, 0}};
// Lasts 43 thirtieths, about 1.43 seconds; the last angle has to be 0 or the plate would stay
// crooked.
constexpr Swing kSecondSwing[] = {{8, -58.2f}, {7, 30.7f}, {6, -35.6f}, {5, 14.4f}, {5, -16.7f},
                                  {4, 10},     {3, -4.3f}, {3, 1.4f},   {2, 0}};

template <size_t N>
void appendSwing(std::vector<FiniteTimeAction*>& steps, const Swing (&swing)[N]) {
    // EaseOut starts a swing fast and slows it towards its end angle, as a pendulum slows before
    // it turns.
    for (const Swing& s : swing)
        steps.push_back(EaseOut::create(RotateTo::create(s.thirtieths / 30.f, s.angle), 2));
}

constexpr const char* kUnlockAnimation = "level_unlock";
constexpr int kUnlockFrames = 10;
constexpr float kUnlockFrameDelay = 1 / 14.f;
constexpr float kHighlightRate = 0.6f;
// The plate swings and the sparkle spreads a little past the box; a button is culled
// only when this margin around its box is off screen too.
constexpr float kDrawMargin = 150;

}  // namespace

LevelSprite* LevelSprite::create(LevelRecord* record) {
    if (!record) return nullptr;
    // Without a model the box kind is 0, which has no entry in kBoxLayouts.
    LevelModel* model = record->levelModel();
    auto* button = new LevelSprite();
    if (button->initWithLevel(record->eid(), model ? model->boxType() : 0, record->star())) {
        button->setRecord(record);
        return autoreleased(button);
    }
    button->release();
    return nullptr;
}

bool LevelSprite::initWithLevel(int levelNumber, int boxType, int starCount) {
    if (!Layer::init()) return false;
    _boxSprite = Sprite::create();
    _starBadge = Sprite::create();
    _ticket = LevelTicket::create();
    if (!_boxSprite || !_starBadge || !_ticket) return false;
    _boxSprite->setAnchorPoint(Point(0, 0));
    _starBadge->setAnchorPoint(Point(0, 0));
    _ticket->setAnchorPoint(Point(0.4857f, 0.9727f));
    addChild(_boxSprite.get());
    addChild(_starBadge.get());
    addChild(_ticket.get(), 1);
    // The box must have its picture before the content size is read below, since an empty sprite
    // has no size to give.
    setGiftBoxType(boxType);
    setLevelNumber(levelNumber);
    // _starCount starts at -1, so a count of 0 still passes the equality test in setStarCount and
    // hides the badge.
    setStarCount(starCount);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    const Size size = _boxSprite->getContentSize();
    setContentSize(size);
    // A box of 200 by 150 points gets bounds of 500 by 450, starting at (-150, -150).
    setSubtreeBounds(Rect(-kDrawMargin, -kDrawMargin, size.width + 2 * kDrawMargin,
                          size.height + 2 * kDrawMargin));
    return true;
}

void LevelSprite::setGiftBoxType(int boxType) {
    _boxType = boxType;
    _boxPictureName = ImageHelper::giftBoxImageName(boxType, _starCount > 0);
    if (Texture2D* picture = TextureCache::getInstance()->addImage(_boxPictureName)) {
        _boxSprite->setTexture(picture);
        _boxSprite->setTextureRect(Rect(0, 0, static_cast<float>(picture->getPixelsWide()),
                                        static_cast<float>(picture->getPixelsHigh())));
    }
    // Kinds count from 1 and the table from 0, so kind 3 reads entry 2. For a kind outside the
    // table the plate and badge stay where they are.
    if (boxType >= 1 && boxType <= static_cast<int>(std::size(kBoxLayouts))) {
        const BoxLayout& layout = kBoxLayouts[boxType - 1];
        _ticket->setPosition(layout.plate);
        _starBadge->setPosition(layout.badge);
    }
}

void LevelSprite::setStarCount(int starCount) {
    if (starCount == _starCount) return;
    _starCount = starCount;
    if (starCount < 1) {
        _starBadge->setVisible(false);
    } else {
        char frame[48];
        std::snprintf(frame, sizeof frame, "launch-level-star%d.png", starCount);
        _starBadge->setSpriteFrame(frame);
        _starBadge->setVisible(true);
    }
    // Going from no star to one or more, or back, changes the box picture too.
    setGiftBoxType(_boxType);
}

void LevelSprite::setLevelNumber(int levelNumber) {
    _ticket->setNumber(levelNumber);
    _levelNumber = levelNumber;
}

void LevelSprite::setLock(bool locked) {
    const int level = _record ? _record->eid() : _levelNumber;
    // Level 401 stays locked even after setLock(false), including the call made by the unlock
    // animation.
    _locked = locked || level > kLastPlayableLevel;
    _ticket->setLock(_locked);
}

Point LevelSprite::plateCentre() const {
    // The ticket's anchor is near its top edge, so half its height further down is about its
    // middle, in this button's coordinates.
    return _ticket->getPosition() + Point(1, -_ticket->getContentSize().height / 2);
}

void LevelSprite::runUnlockAnimation(Ref* target, SEL_CallFunc callback) {
    // The sequence has to begin with the padlock showing, even on a button that is already
    // unlocked.
    setLock(true);
    std::vector<FiniteTimeAction*> steps;
    appendSwing(steps, kFirstSwing);
    steps.push_back(CallFunc::create(this, &LevelSprite::unlockAnimationFlash));
    appendSwing(steps, kFlashSwing);
    steps.push_back(CallFunc::create(this, &LevelSprite::unlockAnimationP1Finished));
    appendSwing(steps, kSecondSwing);
    if (target && callback) steps.push_back(CallFunc::create(target, callback));
    _ticket->runAction(Sequence::create(steps));
}

void LevelSprite::unlockAnimationFlash() {
    AnimationCache* cache = AnimationCache::getInstance();
    // The animation is cached by name, so the frames are gathered once and later unlocks reuse
    // them.
    Animation* animation = cache->getAnimation(kUnlockAnimation);
    if (!animation) {
        std::vector<SpriteFrame*> frames;
        for (int i = 0; i < kUnlockFrames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "launch-unlock-%d.png", i);
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                frames.push_back(frame);
        }
        animation = Animation::createWithSpriteFrames(frames, kUnlockFrameDelay);
        // Only the flash is lost here; the swing and the unlocking belong to the ticket's own
        // sequence and carry on.
        if (!animation) return;
        cache->addAnimation(animation, kUnlockAnimation);
    }
    Sprite* flash = Sprite::create();
    flash->setAnchorPoint(Point(0.5f, 0.5f));
    flash->setPosition(plateCentre());
    addChild(flash, 1);
    flash->runAction(Sequence::create(
        Animate::create(animation), CallFuncN::create(this, &LevelSprite::removeNodeAfterAction)));
}

void LevelSprite::unlockAnimationP1Finished() {
    AudioManager::sharedManager()->playEffect("audio/level_unlocked.wav");
    setLock(false);
}

void LevelSprite::removeNodeAfterAction(Node* node) {
    if (node) node->removeFromParent();
}

void LevelSprite::runHighlightAnimation() {
    if (_highlight) return;
    ParticleSystemQuad* effect = ParticleSystemQuad::create("particle/levelticket_flash.plist");
    if (!effect) return;
    if (Texture2D* texture = effect->getTexture()) texture->setAntiAliasTexParameters();
    effect->setPosition(plateCentre());
    effect->setPositionType(ParticleSystem::PositionType::Relative);
    effect->setEmissionRate(kHighlightRate);
    // Added at the default depth, below the ticket, which was added at 1.
    addChild(effect);
    _highlight = effect;
}

void LevelSprite::stopHighlightAnimation() {
    if (!_highlight) return;
    _highlight->stopSystem();
    _highlight->removeFromParent();
    // Clearing the pointer is what lets runHighlightAnimation start a new sparkle.
    _highlight = nullptr;
}

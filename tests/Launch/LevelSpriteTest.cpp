// A level button on its own: the plate's number and shape, the lock past the last level,
// stars and gift boxes, the sparkle and the unlock swing, in virtual time.
#include "LaunchLayerTestStage.h"
#include "LevelSprite.h"
#include "ParticleSystem.h"
#include "UserElementProvider.h"

#include <cmath>

using maptest::MapStage;

namespace {

// Puts single buttons straight on the scene, without a map around them. The base class still
// supplies the player's records, the recorded audio and the virtual clock.
class LevelButton : public MapStage {
protected:
    void SetUp() override {
        MapStage::SetUp();
        // Normally the map loads this sheet. The base SetUp empties the frame cache, so loading
        // has to come after it.
        fe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("launch/launch.plist");
    }
    // A button on stage for a level of the shipped list.
    LevelSprite* button(int level, int stars = 0) {
        LevelRecord* r = record(level);
        // The stars go into the record before the button is created, so the button is built with
        // them. The record belongs to the player, so two buttons for one level share it.
        r->setStar(stars);
        LevelSprite* b = LevelSprite::create(r);
        scene->addChild(b);
        return b;
    }
    // The unlock flashes playing on a button (plain sprites above the box).
    static size_t flashes(const LevelSprite* b) {
        size_t n = 0;
        // The exact class name leaves out classes derived from Sprite, and order 1 leaves out the
        // button's own plain sprites lower down.
        for (fe::Node* child : b->getChildren())
            n += child->getClassName() == "Sprite" && child->getLocalZOrder() == 1;
        return n;
    }
    static std::string frameOf(const fe::Sprite* s) {
        // A sprite made from a whole picture may have no frame; the empty name then fails the
        // comparison instead of crashing.
        return s->getSpriteFrame() ? s->getSpriteFrame()->getName() : "";
    }
};

}  // namespace

TEST_F(LevelButton, PlatesReadTwoDigitsOrThreeOnANarrowerLabel) {
    struct Case {
        int level;
        const char* text;
        float scaleX, scaleY, skewX;
    };
    // 7 and 10 show where the leading zero ends, 99 and 100 where the label turns narrow. The last
    // shipped level, 400, still uses the three-digit shape.
    for (Case c : {Case{1, "01", 0.689f, 0.845f, -4}, Case{7, "07", 0.689f, 0.845f, -4},
                   Case{10, "10", 0.689f, 0.845f, -4}, Case{99, "99", 0.689f, 0.845f, -4},
                   Case{100, "100", 0.37f, 0.65f, -6}, Case{400, "400", 0.37f, 0.65f, -6}}) {
        LevelSprite* b = button(c.level);
        fe::LabelTTF* label = b->ticket()->label();
        EXPECT_EQ(label->getString(), c.text) << c.level;
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scaleX) << c.level;
        EXPECT_FLOAT_EQ(label->getScaleY(), c.scaleY) << c.level;
        EXPECT_FLOAT_EQ(label->getSkewX(), c.skewX) << c.level;
        EXPECT_FLOAT_EQ(label->getSkewY(), 12) << c.level;
        EXPECT_EQ(b->levelNumber(), c.level);
        EXPECT_EQ(label->getColor(), fe::Color3B(168, 68, 13));
    }
}

TEST_F(LevelButton, ThePlateShowsTheLockOrTheNumber) {
    LevelSprite* b = button(12);
    LevelTicket* plate = b->ticket();
    // Nobody has unlocked this button yet: a fresh one starts on the lock, and its number appears
    // only through setLock(false).
    ASSERT_TRUE(b->isLocked());
    EXPECT_EQ(frameOf(plate), "launch-level-lock.png");
    EXPECT_FALSE(plate->label()->isVisible());
    // The label sits on the plate's middle, a little right and down.
    const fe::Size frame = plate->getContentSize();
    EXPECT_EQ(plate->label()->getPosition(), fe::Point(frame.width / 2 + 4, frame.height / 2 - 10));

    b->setLock(false);
    EXPECT_FALSE(b->isLocked());
    EXPECT_EQ(frameOf(plate), "launch-level-lblbg.png");
    EXPECT_TRUE(plate->label()->isVisible());
    // Locking again must undo both halves of the change, the plate's frame and the label's
    // visibility, or the number would show over the lock.
    b->setLock(true);
    EXPECT_EQ(frameOf(plate), "launch-level-lock.png");
    EXPECT_FALSE(plate->label()->isVisible());
}

TEST_F(LevelButton, LevelsPastTheLastOneStayLockedWhateverTheMapSays) {
    fe::RefPtr<LevelRecord> beyond;
    {
        CapturedLog quiet;  // the shipped list has no level 401
        beyond = dynamic_cast<LevelRecord*>(
            UserElementProvider::createUserElement(401, ElementTypeLevel));
        // The element arrives with a reference of its own and the pointer has added another.
        // Giving up the first leaves the pointer as owner, so the record goes away with it.
        beyond->release();
    }
    LevelSprite* b = button(400);
    // The button is built for 400 and then handed the record of 401, so the refusal below depends
    // on the record it holds now, not on the one it was created with.
    b->setRecord(beyond.get());
    b->setLock(false);
    EXPECT_TRUE(b->isLocked());
    EXPECT_EQ(frameOf(b->ticket()), "launch-level-lock.png");

    // The counterpart: 400 itself still unlocks, so the limit lies between 400 and 401.
    LevelSprite* last = button(400);
    last->setLock(false);
    EXPECT_FALSE(last->isLocked());
}

TEST_F(LevelButton, AFirstStarOpensTheBoxAndShowsTheBadge) {
    // Level 3 has box kind 5.
    LevelSprite* b = button(3, 0);
    EXPECT_EQ(b->giftBoxType(), 5);
    EXPECT_EQ(b->textureName(), "launch/launch-level-box-l5.png");
    EXPECT_TRUE(
        b->boxSprite()->getTexture()->getPath().ends_with("/launch/launch-level-box-l5.png"));
    EXPECT_FALSE(b->starBadge()->isVisible());
    const fe::Size closed = b->getContentSize();
    EXPECT_EQ(closed, b->boxSprite()->getContentSize());

    b->setStarCount(1);
    // The letter before the kind tells closed (l) from open (o), and the kind, 5, stays the same.
    EXPECT_EQ(b->textureName(), "launch/launch-level-box-o5.png");
    EXPECT_TRUE(
        b->boxSprite()->getTexture()->getPath().ends_with("/launch/launch-level-box-o5.png"));
    EXPECT_TRUE(b->starBadge()->isVisible());
    EXPECT_EQ(frameOf(b->starBadge()), "launch-level-star1.png");
    // The button keeps the size it was built with.
    EXPECT_EQ(b->getContentSize(), closed);

    b->starBadge()->setVisible(false);  // a marker: setting the same count leaves it be
    b->setStarCount(1);
    // Still hidden, so an unchanged count returns without touching the badge. Code that needs a
    // redraw cannot get it by setting the same number again.
    EXPECT_FALSE(b->starBadge()->isVisible());

    b->setStarCount(3);
    EXPECT_TRUE(b->starBadge()->isVisible());
    EXPECT_EQ(frameOf(b->starBadge()), "launch-level-star3.png");
    // Going back to no stars closes the box again, so the picture follows the count in both
    // directions.
    b->setStarCount(0);
    EXPECT_FALSE(b->starBadge()->isVisible());
    EXPECT_EQ(b->textureName(), "launch/launch-level-box-l5.png");
}

TEST_F(LevelButton, EachBoxKindHangsItsPlateAndBadgeInItsOwnPlace) {
    struct Case {
        int box;
        fe::Point plate, badge;
    };
    const Case cases[] = {
        {1, {157.7714f, 107.9898f}, {27.9641f, 95.7805f}},
        {2, {155.6107f, 204.8672f}, {21.8849f, 193.5873f}},
        {3, {179.3578f, 85.9374f}, {31.8818f, 84.8333f}},
        {4, {154.8826f, 117.0156f}, {27.9641f, 113.8153f}},
        {5, {150.8006f, 93.0185f}, {22.0201f, 83.8248f}},
        {6, {162.6925f, 242.6803f}, {45.9219f, 221.7843f}},
        {7, {134.6725f, 222.8349f}, {18.0158f, 213.7434f}},
    };
    // One button passes through all seven kinds, so each change must move plate and badge from
    // where the previous kind left them.
    LevelSprite* b = button(1);
    for (const Case& c : cases) {
        b->setGiftBoxType(c.box);
        EXPECT_EQ(b->ticket()->getPosition(), c.plate) << c.box;
        EXPECT_EQ(b->starBadge()->getPosition(), c.badge) << c.box;
        EXPECT_EQ(b->textureName(), "launch/launch-level-box-l" + std::to_string(c.box) + ".png");
    }
    // An unknown kind changes the picture name only.
    {
        CapturedLog quiet;  // no such picture ships
        b->setGiftBoxType(9);
    }
    EXPECT_EQ(b->textureName(), "launch/launch-level-box-l9.png");
    // Kind 7 was set last, so its place is the one that stays when 9 has none.
    EXPECT_EQ(b->ticket()->getPosition(), cases[6].plate);
    EXPECT_EQ(b->getAnchorPoint(), fe::Point(0.5f, 0.5f));
    // The plate hangs from a point near its top edge, and rotation turns about the anchor, so this
    // is the pivot of the unlock swing.
    EXPECT_EQ(b->ticket()->getAnchorPoint(), fe::Point(0.4857f, 0.9727f));
}

TEST_F(LevelButton, TheSparkleRunsOnceHoweverOftenItIsStarted) {
    LevelSprite* b = button(5);
    b->stopHighlightAnimation();  // nothing to stop: nothing happens
    // Counted after the idle stop, so the count is the plain button's and the single child added
    // below can only be the effect.
    const size_t children = b->getChildrenCount();
    b->runHighlightAnimation();
    b->runHighlightAnimation();
    ASSERT_TRUE(b->highlightEffect());
    EXPECT_EQ(b->getChildrenCount(), children + 1);
    fe::ParticleSystem* effect = b->highlightEffect();
    EXPECT_EQ(effect->getPositionType(), fe::ParticleSystem::PositionType::Relative);
    EXPECT_FLOAT_EQ(effect->getEmissionRate(), 0.6f);
    const fe::Point plate = b->ticket()->getPosition();
    // The plate's position is its hanging point near the top, so half a plate lower puts the
    // sparkle at about the plate's middle.
    EXPECT_EQ(effect->getPosition(),
              plate + fe::Point(1, -b->ticket()->getContentSize().height / 2));
    // Drawn above the box and badge, below the plate.
    EXPECT_EQ(effect->getLocalZOrder(), 0);
    // Children of equal order are drawn in list order, so index 2 sets the effect after the box
    // and the badge.
    EXPECT_EQ(b->getChildren().at(2), effect);

    b->stopHighlightAnimation();
    EXPECT_FALSE(b->highlightEffect());
    EXPECT_EQ(b->getChildrenCount(), children);
}

namespace {
// Derives from Ref so that it can be the target of a member call-back, and counts the calls to
// tell one from several.
class Counter : public fe::Ref {
public:
    void done() { ++calls; }
    int calls = 0;
};
}  // namespace

TEST_F(LevelButton, TheUnlockSwingTurnsTheLockIntoTheNumberAndEndsOnce) {
    LevelSprite* b = button(9);
    // Unlocked first, so the lock seen after the animation starts must have been put back by the
    // animation itself.
    b->setLock(false);
    fe::RefPtr<Counter> owner(new Counter());
    // The new object already has one reference and the pointer holds a second; dropping the first
    // leaves the pointer as owner for the length of the test.
    owner->release();
    b->runUnlockAnimation(owner.get(), callfunc_selector(Counter::done));
    EXPECT_TRUE(b->isLocked());  // the plate starts on the lock
    // A frame of no length gets the actions started before any time is counted, so the moments
    // below are measured from zero.
    frame(0);

    // Nine swings (20/30 s) bring the flash; three more (24/30 s in all) the number.
    double now = 0;
    // Takes moments since the start and runs only the difference: after 21/30, asking for 25/30
    // runs 4/30 s. The moments must therefore rise.
    auto until = [&](double t) {
        run(t - now);
        now = t;
    };
    // Each check stands 1/30 s to one side of a change: 21 is after the flash at 20 and before the
    // number at 24, and 25 is just after it.
    until(21 / 30.0);
    EXPECT_TRUE(b->isLocked());
    EXPECT_EQ(flashes(b), 1u);
    EXPECT_EQ(played("audio/level_unlocked.wav"), 0u);
    until(25 / 30.0);
    EXPECT_FALSE(b->isLocked());
    EXPECT_EQ(played("audio/level_unlocked.wav"), 1u);
    EXPECT_NE(b->ticket()->getRotation(), 0);  // still swinging
    EXPECT_EQ(owner->calls, 0);

    // The whole swing lasts 67/30 s; the flash (10/14 s) has gone by then.
    until(66 / 30.0);
    EXPECT_EQ(owner->calls, 0);
    EXPECT_EQ(flashes(b), 0u);
    until(68 / 30.0);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_FLOAT_EQ(b->ticket()->getRotation(), 0);
    EXPECT_FALSE(b->isLocked());
    ASSERT_TRUE(fe::AnimationCache::getInstance()->getAnimation("level_unlock"));
    EXPECT_FLOAT_EQ(fe::AnimationCache::getInstance()->getAnimation("level_unlock")->getDuration(),
                    10 / 14.f);
    // Two more seconds give a repeating swing time to call back again; the count must stay at one.
    run(2);
    EXPECT_EQ(owner->calls, 1);
}

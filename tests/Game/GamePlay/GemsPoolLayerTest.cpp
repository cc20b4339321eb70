/*
 * Plays the scale that collects picked gems, in virtual time: a gem flies in, lands, rises to its
 * slot, and three of a colour vanish and score. Three lists follow a gem through this: gems()
 * changes at the pick and decides whether another fits, settledGems() follows the landings and
 * decides loss and needle, and ownedGems() also holds those flying or vanishing. Tests hand gems
 * over with the pick helpers, move time on with step or settle, and then compare the lists with
 * what the owner recorded. Much of the trouble lies between pick and landing, so many tests stop
 * there.
 */
#include "AudioManager.h"
#include "Clock.h"
#include "GameData.h"
#include "LabelAtlas.h"
#include "PoolStage.h"
#include "SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Colours = std::vector<int>;

// Adds ways to stop at the moment of landing and to read what the player sees. Badges and scores
// are read from the nodes on the pool, so a counter that is right but never shown would still
// fail.
class GemsPoolLayerTest : public playtest::PoolStage {
protected:
    // Steps single frames until the gem has landed and begun its rise.
    void untilRising(GemNode* gem) {
        // Gives up after 600 frames, or 10 s, so a gem that never lands fails the test instead of
        // hanging it.
        for (int i = 0; i < 600 && !gem->getActionByTag(GemActionTagInsert); ++i) step(1.0 / 60);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(gem->getActionByTag(GemActionTagInsert), nullptr);
    }
    // The combo badges showing now, by frame name.
    std::vector<std::string> badges() const {
        std::vector<std::string> names;
        auto* cache = fe::SpriteFrameCache::getInstance();
        for (fe::Node* child : pool->getChildren()) {
            auto* sprite = dynamic_cast<fe::Sprite*>(child);
            // The drawing order 9999 tells a badge from the other sprites on the pool.
            if (!sprite || child->getLocalZOrder() != 9999) continue;
            for (int i = 1; i <= 9; ++i) {
                const std::string name = "game-comb-" + std::to_string(i) + ".png";
                if (sprite->isFrameDisplayed(cache->getSpriteFrameByName(name)))
                    names.push_back(name);
            }
        }
        return names;
    }
    std::vector<std::string> pops() const {
        std::vector<std::string> texts;
        for (fe::Node* child : pool->getChildren())
            if (auto* label = dynamic_cast<fe::LabelAtlas*>(child))
                texts.push_back(label->getString());
        return texts;
    }
};

// Place n is at x = 121 + 70 * n, so place 7 is at 611. Index -3 counts as 0 and index 12 as 7,
// which keeps a wrong index from sending a gem off the tray.
TEST_F(GemsPoolLayerTest, PlacesAreSeventyApartAndIndexesOutsideAreClamped) {
    struct Case {
        int index;
        float x;
    };
    for (Case c : {Case{-3, 121}, Case{0, 121}, Case{1, 191}, Case{7, 611}, Case{12, 611}})
        EXPECT_EQ(place(c.index), fe::Point(c.x, 86)) << c.index;
}

TEST_F(GemsPoolLayerTest, TrayPartsStandWhereTheLayoutPutsThem) {
    for (const char* frame :
         {"pool-bottom.png", "pool-cover.png", "pool-panel.png", "pool-pointer.png"})
        EXPECT_EQ(showing(pool, frame), 1) << frame;
    EXPECT_EQ(pool->getContentSize(), fe::Size(690, 130));
    EXPECT_EQ(pool->trayCover()->getPosition(), fe::Point(56, 22));
    EXPECT_EQ(pool->gemContainer()->getPosition(), fe::Point(0, 0));
    EXPECT_EQ(pool->degree(), 0);
    // The needle stands at -35 + 10 * degree: -35 for an empty scale, -5 for three gems and 15 for
    // five.
    EXPECT_FLOAT_EQ(pool->needle()->getRotation(), -35);
    EXPECT_FLOAT_EQ(pool->needle()->getPositionX(),
                    56 + pool->trayCover()->getContentSize().width / 2);
}

TEST_F(GemsPoolLayerTest, ASettlingGemBouncesTheTrayWhichComesBackHome) {
    pick(2);
    untilRising(picked[0].get());
    step(0.1);
    EXPECT_NE(pool->gemContainer()->getNumberOfRunningActions(), 0u);
    // The tray dips first, so its y is below 0 on the way; it must end at exactly 0, or repeated
    // landings would let it wander.
    EXPECT_LT(pool->gemContainer()->getPositionY(), 0);
    step(0.5);
    EXPECT_EQ(pool->gemContainer()->getPosition(), fe::Point(0, 0));
    EXPECT_EQ(pool->trayCover()->getPosition(), fe::Point(56, 22));
}

TEST_F(GemsPoolLayerTest, ASecondRedGoesBesideTheFirstAndTheBlueMakesRoomWhenItLands) {
    pickInTurn({1, 2});
    GemNode* red1 = picked[0].get();
    GemNode* blue = picked[1].get();
    ASSERT_EQ(blue->getPosition(), place(1));
    GemNode* red2 = pick(1);
    // The slots change at the pick: the new red goes behind the last red and the blue moves up to
    // index 2, although nothing has moved on screen yet.
    EXPECT_EQ(colours(pool->gems()), (Colours{1, 1, 2}));
    EXPECT_EQ(pool->gems().at(1), red2);
    untilRising(red2);
    // It flew to just below place 1, and the blue gem starts for place 2 as it lands.
    EXPECT_FLOAT_EQ(red2->getPositionX(), place(1).x);
    EXPECT_GE(red2->getPositionY(), place(1).y - 60);
    EXPECT_LT(red2->getPositionY(), place(1).y);
    // A gem counts as settled from its landing, not only when its rise is over.
    EXPECT_EQ(colours(pool->settledGems()), (Colours{1, 1, 2}));
    EXPECT_NE(blue->getActionByTag(GemActionTagRearrange), nullptr);
    settle();
    EXPECT_EQ(red1->getPosition(), place(0));
    EXPECT_EQ(red2->getPosition(), place(1));
    EXPECT_EQ(blue->getPosition(), place(2));
    EXPECT_EQ(red2->getParent(), pool->gemContainer());
    // Three settled gems. The needle waits for the landings, while the slots were already taken at
    // the picks.
    EXPECT_EQ(pool->degree(), 3);
}

// Slots 1, 1, 2 become 1, 1, 1, 2 and at once just 2. Freeing them at the pick lets the player go
// on without waiting for the animation; the score comes later, when the third red has settled.
TEST_F(GemsPoolLayerTest, AThirdRedFreesThreeSlotsAtOnceAndVanishesOnceSettled) {
    pickInTurn({1, 2, 1});
    GemNode* third = pick(1);
    EXPECT_EQ(colours(pool->gems()), (Colours{2}));
    EXPECT_TRUE(pool->isAvailable());
    // The three reds have lost their slots but are still owned, because they have to fly, settle
    // and vanish first.
    EXPECT_EQ(pool->ownedGems().size(), 4u);
    untilRising(third);
    EXPECT_TRUE(owner.cleared.empty());
    step(0.2);  // settled: the three start vanishing and score
    ASSERT_EQ(owner.cleared.size(), 1u);
    EXPECT_EQ(owner.cleared[0].score, 10);
    // The middle one of the three slots, which is where the score appears.
    EXPECT_EQ(owner.cleared[0].position, place(1));
    EXPECT_EQ(colours(pool->settledGems()), (Colours{2}));
    EXPECT_TRUE(pool->hasRemainGems());
    settle();
    EXPECT_EQ(pool->ownedGems().size(), 1u);
    EXPECT_EQ(pool->ownedGems().at(0)->getPosition(), place(0));
    EXPECT_EQ(pool->degree(), 1);
    EXPECT_EQ(owner.loseChecks, 0);
}

// Three ways to seven slots: all different, three pairs and a single, and the same kind of mix out
// of order. Pairs do not clear, so each of them fills the tray.
TEST_F(GemsPoolLayerTest, SevenPicksWithoutATripleStopAdmissionAtThePickAndLoseWhenSettled) {
    for (const Colours& picks : {Colours{1, 2, 3, 4, 5, 6, 7}, Colours{1, 1, 2, 2, 3, 3, 4},
                                 Colours{3, 1, 3, 2, 1, 4, 2}}) {
        pool->clear();
        owner.loseChecks = 0;
        // One at a time, so that the seventh is the last to settle.
        for (size_t i = 0; i + 1 < picks.size(); ++i) {
            pick(picks[i]);
            step(1);
        }
        EXPECT_TRUE(pool->isAvailable());
        EXPECT_EQ(owner.loseChecks, 0);
        pick(picks.back());
        // No eighth gem is accepted from the moment of the seventh pick, even though that gem is
        // still in the air.
        EXPECT_FALSE(pool->isAvailable()) << ::testing::PrintToString(picks);
        step(0.5);
        // The loss has to wait until the last gem has settled; half a second after the pick is too
        // early.
        EXPECT_EQ(owner.loseChecks, 0);
        settle();
        EXPECT_EQ(pool->settledGems().size(), 7u);
        EXPECT_EQ(owner.loseChecks, 1) << ::testing::PrintToString(picks);
        EXPECT_EQ(pool->degree(), 7);
    }
}

// The third red frees its slots at the pick, leaving 2, 3, 4, 5, and the 6 makes five. On the tray
// the two early reds still lie with the other four, so the 6 is the seventh settled gem, and the
// owner is asked about a loss.
TEST_F(GemsPoolLayerTest, SettledGemsCanFillTheTrayWhileItsSlotsHaveRoom) {
    pickInTurn({1, 1, 2, 3, 4, 5});
    settle();
    bool availableAtLoss = false;
    // Read inside the callback, because by the end of the test the reds are gone and the tray
    // would have room anyway.
    owner.onLose = [&] { availableAtLoss = pool->isAvailable(); };
    pick(1, fe::Point(320, 1500));  // a long flight for the third red
    step(0.1);
    pick(6, fe::Point(600, 250));  // lands first
    EXPECT_EQ(pool->gems().size(), 5u);
    step(0.9);  // the sixth colour has settled, the red is still in the air
    // Index 6 is the seventh pick, the third red, which is still flying at this point.
    EXPECT_FALSE(picked[6]->getActionByTag(GemActionTagFly) == nullptr);
    EXPECT_EQ(owner.loseChecks, 1);
    EXPECT_TRUE(availableAtLoss);
    settle();
    EXPECT_EQ(colours(pool->settledGems()), (Colours{2, 3, 4, 5, 6}));
}

TEST_F(GemsPoolLayerTest, TriplesWithinFourSecondsRaiseTheCombo) {
    struct Clear {
        double after;  // seconds since the previous clear
        int score;
        std::vector<std::string> badges;
    };
    // Fewer than four seconds continue the combo and exactly four end it. The scores go 10, 20,
    // back to 10, then 20 and 30 for two quick ones, and 10 after the long break.
    const std::vector<Clear> clears{{0, 10, {}},    {3.9, 20, {"game-comb-1.png"}},
                                    {4.0, 10, {}},  {0.5, 20, {"game-comb-1.png"}},
                                    {3.99, 30, {}}, {1000, 10, {}}};
    double at = fe::Clock::now();
    for (const Clear& c : clears) {
        at += c.after;
        // Set to an absolute time, counted from the previous clear. For the gap of 0.5 s this
        // turns the clock back behind the 1.1 s of frames just played.
        fe::Clock::set(at);  // the frames below move the clock too
        pool->gemsClearUp(place(2));
        EXPECT_EQ(owner.cleared.back().score, c.score) << "after " << c.after;
        EXPECT_EQ(badges(), c.badges) << "after " << c.after;
        EXPECT_EQ(pops(), std::vector<std::string>{std::to_string(c.score)});
        step(1.1);  // pops and badges are gone
    }
}

// The score is ten times the combo without a limit, the sound stops at 9, and a badge shows for
// even combos only: half the combo, at most 9. So 12 shows badge 6, 20 shows badge 9 and 21 none.
TEST_F(GemsPoolLayerTest, ComboStepsPickTheirSoundAndBadgeUpToNine) {
    struct Case {
        int combo;
        int sound;
        int badge;  // 0 for none
    };
    for (Case c :
         {Case{1, 1, 0}, Case{2, 2, 1}, Case{3, 3, 0}, Case{4, 4, 2}, Case{8, 8, 4}, Case{9, 9, 0},
          Case{10, 9, 5}, Case{12, 9, 6}, Case{18, 9, 9}, Case{20, 9, 9}, Case{21, 9, 0}}) {
        // One less than wanted, as the clear itself adds one. The clear time is set to now so that
        // the combo counts as unbroken.
        pool->setComboCount(c.combo - 1);
        pool->setLastClearTime(GetCurrentTimeUTC());
        // Called for its effect: it empties the list of sounds, so that only those of the next
        // clear are compared.
        effectsPlayed();
        pool->gemsClearUp(place(3));
        EXPECT_EQ(owner.cleared.back().score, c.combo * 10);
        EXPECT_EQ(effectsPlayed(),
                  std::vector<std::string>{"audio/gem_dispel_" + std::to_string(c.sound) + ".mp3"})
            << "combo " << c.combo;
        std::vector<std::string> expected;
        if (c.badge) expected.push_back("game-comb-" + std::to_string(c.badge) + ".png");
        EXPECT_EQ(badges(), expected) << "combo " << c.combo;
        step(1.1);
    }
}

TEST_F(GemsPoolLayerTest, AfterABoosterTheNextTripleContinuesTheComboHoweverLate) {
    pool->gemsClearUp(place(0));
    // The marker lies far ahead of any real clock, so the time since the last clear stays below
    // four seconds even an hour later. The combo goes 1, 2 with the booster, then 3 with the
    // triple, which gives 30.
    pool->setLastClearTime(GemsPoolLayer::kComboMarker);
    pool->setComboCount(pool->getComboCount() + 1);
    fe::Clock::advance(3600);
    pickAll({4, 4, 4});
    settle();
    ASSERT_EQ(owner.cleared.size(), 2u);
    EXPECT_EQ(owner.cleared[1].score, 30);
    EXPECT_EQ(GemsPoolLayer::kComboMarker, 3.4028234663852886e38);
}

TEST_F(GemsPoolLayerTest, TheLaserOnAnEmptyScaleTakesNothing) {
    const size_t children = pool->getChildrenCount();
    EXPECT_TRUE(pool->getSomeGemsAndClear(true).empty());
    // No beam or other effect may be added when there is nothing to hit.
    EXPECT_EQ(pool->getChildrenCount(), children);
    EXPECT_EQ(pool->degree(), 0);
    EXPECT_FALSE(pool->hasRemainGems());
}

TEST_F(GemsPoolLayerTest, TheLaserTakesOneColourInReverseSlotOrderEvenInTheAir) {
    // The laser chooses its colour at random, so several seeds are tried and the expected gems are
    // worked out from the colour it took.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        pool->clear();
        fe::seedRandom(seed);
        // No time is run, so all four are still flying. Their slots are already 1, 1, 2, 3; should
        // red be chosen, the second red comes out before the first.
        pickAll({1, 2, 1, 3});
        const auto before = pool->gems().copy();
        fe::RefVector<GemNode> taken = pool->getSomeGemsAndClear(true);
        ASSERT_FALSE(taken.empty());
        const int colour = taken.at(0)->getGemColor();
        std::vector<GemNode*> expected, left;
        for (auto& g : before) (g->getGemColor() == colour ? expected : left).push_back(g.get());
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(std::vector<GemNode*>(taken.begin(), taken.end()), expected);
        for (GemNode* g : taken) EXPECT_EQ(g->getParent(), nullptr);
        EXPECT_EQ(std::vector<GemNode*>(pool->gems().begin(), pool->gems().end()), left);
        settle();
        // The taken gems never land; the rest do, in the order they arrived.
        std::vector<GemNode*> settled(pool->settledGems().begin(), pool->settledGems().end());
        // Compared without regard to order, since settledGems() follows the landings and gems()
        // the slots.
        EXPECT_TRUE(std::is_permutation(settled.begin(), settled.end(), left.begin(), left.end()));
        EXPECT_EQ(pool->ownedGems().size(), left.size());
        // Taking gems leaves gaps; closing them is a separate call that the user of the laser has
        // to make.
        pool->rearrangeNodes();
        settle();
        for (size_t i = 0; i < settled.size(); ++i)
            EXPECT_EQ(settled[i]->getPosition(), place(static_cast<int>(i)));
    }
}

TEST_F(GemsPoolLayerTest, AfterTheLaserTheNeedleFollowsTheGemsThatCloseTheGap) {
    pickInTurn({1, 2, 2});
    ASSERT_EQ(pool->degree(), 3);
    pool->removeNode(picked[1].get());
    pool->removeNode(picked[2].get());
    // Removing gems does not touch the needle. It drops in rearrangeNodes, together with the gems
    // that move up.
    EXPECT_EQ(pool->degree(), 3);  // nothing moves until the gaps are closed
    pool->rearrangeNodes();
    EXPECT_EQ(pool->degree(), 1);
    settle();
    EXPECT_EQ(pool->settledGems().at(0)->getPosition(), place(0));
}

TEST_F(GemsPoolLayerTest, AGemOvertakenInTheAirKeepsTheSlotOfTheOneThatVanishedInItsPlace) {
    GemNode* slow = pick(1, fe::Point(320, 1500));
    pickAll({1, 1});  // the triple, freed at once
    GemNode* fourth = pick(1, fe::Point(320, 300));
    // The first three reds freed their slots at the pick, so the fourth starts again at slot 0.
    EXPECT_EQ(pool->gems().at(0), fourth);
    // Whichever three reds settle first form the triple, here the second, third and fourth. The
    // fourth held the slot, so that slot passes to the slow one; otherwise gems() would keep a
    // vanished gem and the slow one would have no slot.
    step(1.0);  // the three quick reds have settled and vanish; the first is still flying
    EXPECT_NE(fourth->getActionByTag(GemActionTagDisappear), nullptr);
    ASSERT_EQ(pool->gems().size(), 1u);
    EXPECT_EQ(pool->gems().at(0), slow);
    settle();
    // The laser takes the red that is really there, and the scale is empty.
    fe::RefVector<GemNode> taken = pool->getSomeGemsAndClear(true);
    // One gem and the right one: the laser works from the slots, so it would hand out the vanished
    // red if the slot had not been passed on.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.at(0), slow);
    EXPECT_FALSE(pool->hasRemainGems());
}

TEST_F(GemsPoolLayerTest, ARiseUnderWayIsRestartedTowardsTheNewPlace) {
    GemNode* gem = pick(5);
    untilRising(gem);
    // The rise is started again with the new goal and stays a rise. Its end is what completes the
    // settling, so a plain shift in its place would leave the gem unfinished.
    pool->rearrangeGemToIndex(gem, 3);
    EXPECT_NE(gem->getActionByTag(GemActionTagInsert), nullptr);
    settle();
    EXPECT_EQ(gem->getPosition(), place(3));
    EXPECT_EQ(gem->getParent(), pool->gemContainer());
    // Counted once, although its rise was begun twice.
    EXPECT_EQ(pool->degree(), 1);
}

TEST_F(GemsPoolLayerTest, AGemAlreadyAtItsPlaceStaysStillUnlessItIsShiftingAway) {
    GemNode* gem = pick(5);
    settle();
    pool->rearrangeGemToIndex(gem, 0);
    EXPECT_EQ(gem->getNumberOfRunningActions(), 0u);
    pool->rearrangeGemToIndex(gem, 2);
    // The gem is still exactly at place 0 but has a shift to place 2 running. Comparing positions
    // alone would leave it be, and it would slide away; the running shift has to be stopped too.
    pool->rearrangeGemToIndex(gem, 0);  // the same frame: it has not moved yet
    settle();
    EXPECT_EQ(gem->getPosition(), place(0));
}

TEST_F(GemsPoolLayerTest, TheNeedleSwingsNineTimesAndSettlesNearItsAngle) {
    pool->setDegree(3, false);
    EXPECT_FLOAT_EQ(pool->needle()->getRotation(), -5);
    EXPECT_EQ(pool->needle()->getPosition(), pool->pointerPositionWithRotate(-5));
    pool->setDegree(3, true);  // the same count: nothing
    EXPECT_EQ(pool->needle()->getNumberOfRunningActions(), 0u);

    pool->setDegree(5, true);  // 15°: first 5° short, then 3.5° past, ...
    // The first swing goes from -5 to 10, which is 15 degrees: 15 / 180 + 0.12 is about 0.203 s.
    const float first = std::fabs(-5.0f - 10.0f) / 180 + 0.12f;
    step(first + 0.001);
    EXPECT_NEAR(pool->needle()->getRotation(), 10, 0.6);
    step(5);
    // Each swing misses by 0.7 times the one before, on alternating sides. The ninth misses by 5 *
    // 0.7^8, about 0.29, and again falls short, so the needle rests near 14.71 and not at 15.
    const float last = 15 - 5 * std::pow(0.7f, 8);
    EXPECT_NEAR(pool->needle()->getRotation(), last, 1e-3);
    EXPECT_LT(std::fabs(pool->needle()->getRotation() - 15), 0.3f);
    const fe::Point at = pool->pointerPositionWithRotate(last);
    EXPECT_NEAR(pool->needle()->getPositionY(), at.y, 1e-3);

    pool->setDegree(1, true);  // going down it stops 5° above
    step(0.2);
    // The first swing aims at -20 and needs about 0.31 s, so after 0.2 s the needle is still above
    // it.
    EXPECT_GT(pool->needle()->getRotation(), -25);
    step(5);
    EXPECT_NEAR(pool->needle()->getRotation(), -25 + 5 * std::pow(0.7f, 8), 1e-3);
}

TEST_F(GemsPoolLayerTest, TheNeedleRisesAsItLeans) {
    const float height = pool->needle()->getContentSize().height;
    ASSERT_GT(height, 0);
    EXPECT_FLOAT_EQ(pool->pointerPositionWithRotate(35).y - pool->pointerPositionWithRotate(0).y,
                    7);
    // Only the size of the angle matters, so the needle stands equally high when leaning left or
    // right.
    EXPECT_EQ(pool->pointerPositionWithRotate(-20), pool->pointerPositionWithRotate(20));
}

// Cleared at the busiest moment, with a triple vanishing and one gem in the air. Every delayed
// step of these must be dropped, or it would score or ask for a loss in the next attempt.
TEST_F(GemsPoolLayerTest, ClearMidPlayLeavesAnEmptyScaleThatHearsNothingLater) {
    pickAll({1, 2, 1});
    settle();
    pickAll({1, 3});
    step(0.9);  // pops and vanishing under way, the last gem in the air
    pool->clear();
    EXPECT_FALSE(pool->hasRemainGems());
    EXPECT_TRUE(pool->gems().empty());
    EXPECT_TRUE(pool->settledGems().empty());
    // Five children belong to the empty tray itself, so no score, badge or flying gem has been
    // left on the pool.
    EXPECT_EQ(pool->getChildrenCount(), 5u);
    EXPECT_EQ(pool->gemContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(pool->degree(), 0);
    EXPECT_EQ(pool->getComboCount(), 0);
    EXPECT_EQ(pool->getLastClearTime(), 0);
    const size_t clears = owner.cleared.size();
    settle();
    EXPECT_EQ(owner.cleared.size(), clears);
    EXPECT_EQ(owner.loseChecks, 0);
}

TEST_F(GemsPoolLayerTest, RemoveNodeTakesAGemOffEveryListAtOnce) {
    pickInTurn({1, 2});
    GemNode* red = pool->gems().at(0);
    pool->removeNode(red);
    // The node can still be asked for its parent because picked holds on to it after the pool has
    // let go.
    EXPECT_EQ(red->getParent(), nullptr);
    EXPECT_EQ(colours(pool->gems()), (Colours{2}));
    EXPECT_EQ(colours(pool->settledGems()), (Colours{2}));
    EXPECT_EQ(pool->ownedGems().size(), 1u);
    // The blue gem keeps the place it had beside the red; only rearrangeNodes moves it to place 0.
    EXPECT_EQ(pool->settledGems().at(0)->getPosition(), place(1));  // until rearranged
}

TEST_F(GemsPoolLayerTest, TransparentModeFadesEveryOwnedGem) {
    pickAll({1, 2});
    step(0.2);
    pool->setTransparentMode(true);
    step(0.2);
    // Goes through the owned gems and not the settled ones, so that gems still in the air are
    // covered too.
    for (GemNode* g : pool->ownedGems()) EXPECT_EQ(g->getOpacity(), 166);
    pool->setTransparentMode(false);
    step(0.2);
    for (GemNode* g : pool->ownedGems()) EXPECT_EQ(g->getOpacity(), 255);
}

TEST_F(GemsPoolLayerTest, AGemHandedOverTwiceIsRefused) {
    GemNode* gem = pick(1);
    // Accepted twice, one node would fill two slots, and a third time it would make a triple with
    // itself.
    pool->addGemNode(gem);
    EXPECT_EQ(pool->gems().size(), 1u);
    EXPECT_EQ(pool->ownedGems().size(), 1u);
}

TEST_F(GemsPoolLayerTest, AScaleWithoutOwnerPlaysOnAndReportsNothing) {
    pool->setGameLayer(nullptr);
    // The three reds clear and the other seven, 2, 2, 3, 4, 5, 6 and 7, fill the tray. Both the
    // score and the loss are thus reached with no owner to tell.
    pickAll({1, 1, 1, 2, 3, 4, 5, 6, 7, 2});
    settle();
    EXPECT_TRUE(owner.cleared.empty());
    EXPECT_EQ(owner.loseChecks, 0);
}

}  // namespace

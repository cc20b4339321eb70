/*
 * Checks the player's saved values, above all the rule that brings lives back: below five lives,
 * each full 1500 s since the stored shortage time earns one. The tests set and advance fe::Clock
 * by hand, and GameData keeps its values in the settings store. Passing time changes nothing by
 * itself; updateLifeCount() has to be called to credit the lives and move the shortage time on.
 */
#include "GameData.h"
#include "GameDataTestSupport.h"

#include <climits>

namespace {

// Whole seconds, low enough that T plus the largest offset used here, 9000, still fits a 32-bit
// int.
constexpr int T = 1'700'000'000;

class GameDataStoreTest : public fe::test::GameDataTest {
protected:
    GameData& data() { return *GameData::getInstance(); }
    // Lives and shortage time as a test sets them up, bypassing the rules.
    void given(int lives, int shortageTime) {
        // setLifeCount() would set the shortage time itself on a drop below five, so the key is
        // written directly.
        data().setInt("life", lives);
        data().setLifeShortageTime(shortageTime);
    }
};

TEST_F(GameDataStoreTest, FreshStoreStartsWithTheGameDefaults) {
    EXPECT_EQ(data().getLifeCount(), 5);
    EXPECT_EQ(data().getLifeShortageTime(), 0);
    EXPECT_EQ(data().getCoinsCount(), 50);
    EXPECT_EQ(data().getCurrentLevel(), 1);
    EXPECT_EQ(data().getMaxLevel(), 1);
    EXPECT_EQ(data().getUpCurrentLevelTmp(), -1);
    EXPECT_TRUE(data().isMusicOn());
    EXPECT_TRUE(data().isNotify());
    EXPECT_FALSE(data().isNotifyHinted());
    EXPECT_EQ(data().getInt("checkin"), 0);
}

TEST_F(GameDataStoreTest, SettersStoreUnderTheirKeysWithoutFlushing) {
    // Starts from a clean store, so that the dirty flag checked below can come only from the
    // setters.
    store().flush();
    data().setCoinsCount(70);
    data().setCurrentLevel(4);
    data().setMaxLevel(3);
    data().setMusicOn(false);
    data().setNotify(false);
    data().setNotifyHinted(true);
    EXPECT_TRUE(store().isDirty());
    EXPECT_EQ(store().getIntegerForKey("coins"), 70);
    EXPECT_EQ(store().getIntegerForKey("level"), 4);
    EXPECT_EQ(store().getIntegerForKey("ml"), 3);
    // The default of true makes sure that false was really stored.
    EXPECT_FALSE(store().getBoolForKey("music", true));
    EXPECT_FALSE(store().getBoolForKey("notify", true));
    EXPECT_TRUE(data().isNotifyHinted());
}

TEST_F(GameDataStoreTest, OnlyARealLevelIsKeptForTheMapToMoveUpTo) {
    data().setUpLevel(0);
    EXPECT_EQ(data().getUpCurrentLevelTmp(), -1);
    data().setUpLevel(3);
    EXPECT_EQ(data().getUpCurrentLevelTmp(), 3);
    // Zero was refused while nothing was kept; here a refused value must also leave the earlier 3
    // alone.
    data().setUpLevel(-2);
    EXPECT_EQ(data().getUpCurrentLevelTmp(), 3);
}

TEST_F(GameDataStoreTest, LosingTheFifthLifeStartsTheRegenerationPeriod) {
    fe::Clock::set(T);
    data().addLifeCount(-1);
    EXPECT_EQ(data().getLifeCount(), 4);
    EXPECT_EQ(data().getLifeShortageTime(), T);
    fe::Clock::advance(100);
    data().addLifeCount(-1);
    EXPECT_EQ(data().getLifeCount(), 3);
    // The second loss, 100 s later, must not restart the period, or every lost life would put off
    // the next one to come back.
    EXPECT_EQ(data().getLifeShortageTime(), T);
}

TEST_F(GameDataStoreTest, UpdateCreditsWholePeriodsAndKeepsThePartOneRunning) {
    struct Case {
        int lives, elapsed;
        int expectLives, expectShortage;
    };
    // 3100 s hold two periods and a rest of 100 s: 3 lives become 5 and the start moves to T +
    // 3000, so the rest still counts. 9000 s hold six periods, of which 2 lives need only three;
    // the count stops at 5, yet the start moves on by all six.
    const Case cases[] = {
        {3, 3100, 5, T + 3000},
        {2, 9000, 5, T + 9000},
        {1, 1600, 2, T + 1500},
        {4, 1500, 5, T + 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        given(c.lives, T);
        fe::Clock::set(T + c.elapsed);
        data().updateLifeCount();
        EXPECT_EQ(data().getLifeCount(), c.expectLives);
        EXPECT_EQ(data().getLifeShortageTime(), c.expectShortage);
    }
}

TEST_F(GameDataStoreTest, AClockSetBackRestartsThePeriodWithoutTakingLives) {
    given(3, T);
    // The elapsed time is now -4000 s. It must not turn into negative periods that take lives, and
    // the start moves back to the present so that the player need not wait until the clock reaches
    // T again.
    fe::Clock::set(T - 4000);
    data().updateLifeCount();
    EXPECT_EQ(data().getLifeCount(), 3);
    EXPECT_EQ(data().getLifeShortageTime(), T - 4000);
}

TEST_F(GameDataStoreTest, UpdateLogsElapsedPeriodsAndRest) {
    given(1, T);
    fe::Clock::set(T + 1600);
    fe::test::LogLines log;
    data().updateLifeCount();
    // 1600 s are one period of 1500 s with 100 s left over.
    EXPECT_TRUE(log.has("updateLifeCount elapse: 1600, durationCount: 1, leftElapse: 100"));
}

TEST_F(GameDataStoreTest, LivesAboveFiveAreKeptAndOnlyTheDropBelowFiveStartsAPeriod) {
    fe::Clock::set(T);
    data().addLifeCount(6);
    EXPECT_EQ(data().getLifeCount(), 11);
    EXPECT_EQ(data().getLifeShortageTime(), 0);
    fe::Clock::advance(5000);
    data().updateLifeCount();
    EXPECT_EQ(data().getLifeCount(), 11);
    // Six losses bring 11 down to 5, which is not yet a shortage, so the stored time stays 0.
    for (int i = 0; i < 6; ++i) data().addLifeCount(-1);
    EXPECT_EQ(data().getLifeCount(), 5);
    EXPECT_EQ(data().getLifeShortageTime(), 0);
    fe::Clock::advance(10);
    data().addLifeCount(-1);
    EXPECT_EQ(data().getLifeCount(), 4);
    // The period starts at the loss that leaves 4, at 5000 + 10 s after T, and not at the first
    // loss from 11.
    EXPECT_EQ(data().getLifeShortageTime(), T + 5010);
}

TEST_F(GameDataStoreTest, LivesTimelineInVirtualTime) {
    fe::Clock::set(T);
    data().addLifeCount(-1);  // 4, period from T
    data().addLifeCount(-1);  // 3
    fe::Clock::advance(1500);
    data().updateLifeCount();  // +1 at T + 1500
    EXPECT_EQ(data().getLifeCount(), 4);
    fe::Clock::advance(700);
    // This is T + 2200, with 700 s of the second period gone; the count drops from 4 to 3.
    data().addLifeCount(-1);  // spending keeps the running period
    EXPECT_EQ(data().getLifeShortageTime(), T + 1500);
    fe::Clock::advance(800);
    // The period that began at T + 1500 is full although a life was spent within it, so 3 becomes
    // 4.
    data().updateLifeCount();  // T + 3000: one more
    EXPECT_EQ(data().getLifeCount(), 4);
    fe::Clock::advance(1500);
    data().updateLifeCount();
    EXPECT_EQ(data().getLifeCount(), 5);
    fe::Clock::advance(1500);
    data().updateLifeCount();  // regeneration stops at five
    EXPECT_EQ(data().getLifeCount(), 5);
}

TEST_F(GameDataStoreTest, DroppingFromAboveFiveToBelowInOneStepStartsAPeriodToo) {
    given(8, 0);
    fe::Clock::set(T);
    // The step from 8 to 3 never passes through 4, so the rule has to compare the counts before
    // and after rather than wait for one exact value.
    data().setLifeCount(3);
    EXPECT_EQ(data().getLifeShortageTime(), T);
    fe::Clock::advance(1600);
    data().updateLifeCount();
    EXPECT_EQ(data().getLifeCount(), 4);
}

TEST_F(GameDataStoreTest, NegativeLivesStoreZero) {
    data().setLifeCount(-3);
    EXPECT_EQ(data().getLifeCount(), 0);
    // Even the lowest int added to zero lives must end at zero.
    data().addLifeCount(INT_MIN);
    EXPECT_EQ(data().getLifeCount(), 0);
}

TEST_F(GameDataStoreTest, CoinsAndLivesStopAtTheEndsOfInt) {
    data().setCoinsCount(INT_MAX - 5);
    // The true sum would be 95 above INT_MAX, so it stops at the limit instead of overflowing.
    data().addCoinsCount(100);
    EXPECT_EQ(data().getCoinsCount(), INT_MAX);
    data().setCoinsCount(INT_MIN + 5);
    data().addCoinsCount(-100);
    // Coins may go below zero, down to INT_MIN, unlike lives, which stop at zero.
    EXPECT_EQ(data().getCoinsCount(), INT_MIN);
    data().setLifeCount(INT_MAX);
    data().addLifeCount(1);
    EXPECT_EQ(data().getLifeCount(), INT_MAX);
}

TEST_F(GameDataStoreTest, CurrentTimeIsWallClockMillisecondsWithFractions) {
    // A quarter of a second is exact in binary, so the 250 ms can be compared without rounding
    // trouble.
    fe::Clock::set(1'700'000'000.25);
    EXPECT_DOUBLE_EQ(GetCurrentTimeUTC(), 1'700'000'000'250.0);
}

}  // namespace

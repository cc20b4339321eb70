/*
 * Checks the tray's rules on bare colour numbers, with no scene, gem nodes or animation. A pick
 * enters through add, which places it beside its colour and takes three of a colour out at once;
 * the tests then compare the remaining slots, left to right, with lists worked out by hand. Each
 * test builds its own tray, so they share no state and can run in any order.
 */
#include "TrayRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Colours = std::vector<int>;

// Plays the picks one by one through add, so triples leave on the way and the tray may end up
// shorter than the list.
TrayRules picked(const Colours& picks, unsigned capacity = TrayRules::kPlaces) {
    TrayRules tray(capacity);
    for (int c : picks) tray.add(c);
    return tray;
}

TEST(TrayRules, GemsOfOneColourLieTogetherAndANewColourGoesToTheRightEnd) {
    struct Case {
        Colours picks;
        Colours slots;
    };
    for (const Case& c : {
             // Third case step by step: 3, then 3 1, 3 1 2, 3 1 1 2, and the last 3 slips in
             // behind the first: 3 3 1 1 2.
             Case{{1, 2, 1}, {1, 1, 2}},
             Case{{1, 2, 3, 2}, {1, 2, 2, 3}},
             Case{{3, 1, 2, 1, 3}, {3, 3, 1, 1, 2}},
             Case{{1, 2, 1, 1}, {2}},        // the third red leaves with its two
             Case{{1, 1, 2, 1, 1}, {2, 1}},  // after a triple a red starts a new run
             Case{{1, 2, 2, 1, 2, 3}, {1, 1, 3}},
         }) {
        EXPECT_EQ(picked(c.picks).slots(), c.slots) << ::testing::PrintToString(c.picks);
    }
}

TEST(TrayRules, AddReportsATripleOnlyForTheGemThatCompletesIt) {
    TrayRules tray;
    std::string seen;
    for (int c : {1, 2, 1, 2, 1, 3}) seen += tray.add(c) ? 'T' : '.';
    EXPECT_EQ(seen, "....T.");
    EXPECT_EQ(tray.slots(), (Colours{2, 2, 3}));
}

TEST(TrayRules, ATripleTakesOnlyItsOwnColourFromATrayGivenOutOfOrder) {
    // The 1s lie apart here, so removing three neighbouring slots would take the 2 or the 3 along.
    TrayRules tray(TrayRules::kPlaces, {1, 2, 1, 3});
    EXPECT_TRUE(tray.add(1));
    EXPECT_EQ(tray.slots(), (Colours{2, 3}));
}

TEST(TrayRules, InsertIndexIsAfterTheLastOfTheColourElseTheEnd) {
    struct Case {
        Colours list;
        int colour;
        int index;
    };
    for (const Case& c : {Case{{}, 4, 0}, Case{{1, 1, 2}, 1, 2}, Case{{1, 1, 2}, 2, 3},
                          Case{{1, 1, 2}, 5, 3}, Case{{2, 1, 1, 2}, 2, 4}}) {
        EXPECT_EQ(TrayRules::insertIndex(c.list, c.colour), c.index)
            << ::testing::PrintToString(c.list) << " colour " << c.colour;
    }
    EXPECT_EQ(picked({1, 2}).insertIndex(1), 1);
}

TEST(TrayRules, FirstTripleNamesTheFirstThreeOfTheColourOrNothing) {
    EXPECT_EQ(TrayRules::firstTriple({2, 1, 1, 1, 1, 3}, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(TrayRules::firstTriple({2, 1, 1, 3}, 1).empty());
    EXPECT_TRUE(TrayRules::firstTriple({}, 1).empty());
}

TEST(TrayRules, SevenGemsWithoutATripleFillTheTray) {
    TrayRules tray;
    for (int c : {1, 2, 3, 4, 5, 6}) EXPECT_FALSE(tray.add(c));
    EXPECT_TRUE(tray.isAvailable());
    // The seventh gem only makes a pair of 1s, so nothing leaves.
    tray.add(1);
    EXPECT_TRUE(tray.isFull());
    EXPECT_FALSE(tray.isAvailable());
}

TEST(TrayRules, ATripleOnTheSeventhPlaceLeavesRoom) {
    TrayRules tray = picked({1, 1, 2, 2, 3, 3});
    // Six and one make seven, but the three 3s leave before fullness is judged: four remain.
    EXPECT_TRUE(tray.add(3));
    EXPECT_FALSE(tray.isFull());
    EXPECT_EQ(tray.size(), 4);
}

TEST(TrayRules, LaserTakesOneColourAndFreesItsPlaces) {
    TrayRules tray = picked({1, 2, 1, 3, 4, 5, 6});
    ASSERT_TRUE(tray.isFull());
    EXPECT_EQ(tray.removeColour(1), 2);
    EXPECT_EQ(tray.slots(), (Colours{2, 3, 4, 5, 6}));
    EXPECT_TRUE(tray.isAvailable());
    EXPECT_EQ(tray.removeColour(9), 0);
    // Five gems are left, so -1 and 5 lie just outside either end and must change nothing; only
    // index 0 removes a gem, the 2.
    tray.removeAt(-1);
    tray.removeAt(5);
    tray.removeAt(0);
    EXPECT_EQ(tray.slots(), (Colours{3, 4, 5, 6}));
}

TEST(TrayRules, ACopyPlaysOnWithoutTouchingTheOriginal) {
    const TrayRules original = picked({1, 1});
    TrayRules copy = original;
    EXPECT_TRUE(copy.add(1));
    EXPECT_EQ(original.slots(), (Colours{1, 1}));
    EXPECT_NE(copy, original);
}

TEST(TrayRules, ZeroCapacityIsFullFromTheStart) {
    EXPECT_TRUE(TrayRules(0).isFull());
}

}  // namespace

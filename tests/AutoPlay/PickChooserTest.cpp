// The bot's choice of a gem from what the screen shows: which gem lies on which from the
// boxes and floors, what a pick uncovers, and the rating's order of preference.
#include "PickChooser.h"

#include <gtest/gtest.h>

namespace {

using Gem = PickChooser::Gem;

// A 100-point gem with its lower left corner at (x, y).
Gem gem(int colour, int floor, float x, float y, bool uncovered = true) {
    return Gem{colour, floor, fe::Rect(x, y, 100, 100), uncovered};
}

// Four dimmed gems of floor 0 in a square with one bright gem of floor 1 over their
// meeting point, and two bright neighbours on floor 0 beside them.
std::vector<Gem> pyramid() {
    return {gem(0, 0, 0, 0, false),     gem(0, 0, 100, 0, false), gem(0, 0, 0, 100, false),
            gem(0, 0, 100, 100, false), gem(3, 1, 50, 50),        gem(5, 0, 200, 0),
            gem(5, 0, 200, 100)};
}

TEST(PickChooser, AGemLiesOnWhatItOverlapsOnALowerFloorOnly) {
    struct Case {
        Gem upper, lower;
        bool liesOn;
    };
    for (const Case& c :
         {Case{gem(1, 1, 50, 50), gem(1, 0, 0, 0), true},      // a quarter over it
          Case{gem(1, 2, 0, 0), gem(1, 0, 0, 0), true},        // two floors up, square on
          Case{gem(1, 0, 100, 0), gem(1, 0, 0, 0), false},     // a neighbour touching it
          Case{gem(1, 0, 50, 50), gem(1, 0, 0, 0), false},     // same floor, overlapping
          Case{gem(1, 0, 50, 50), gem(1, 1, 0, 0), false},     // beneath it
          Case{gem(1, 1, 95, 95), gem(1, 0, 0, 0), false},     // a corner's sliver
          Case{gem(1, 1, 300, 300), gem(1, 0, 0, 0), false}})  // far away
        EXPECT_EQ(PickChooser::liesOn(c.upper, c.lower), c.liesOn)
            << c.upper.box.origin.x << "," << c.upper.box.origin.y << " floor " << c.upper.floor
            << " on " << c.lower.box.origin.x << " floor " << c.lower.floor;
}

TEST(PickChooser, APickUncoversTheDimmedGemsWhoseOnlyCoverItIs) {
    std::vector<Gem> gems = pyramid();
    EXPECT_EQ(PickChooser::uncovers(gems, 4), 4);
    EXPECT_EQ(PickChooser::uncovers(gems, 5), 0);
    // A second gem over the right-hand pair: those two now wait for both.
    gems.push_back(gem(7, 1, 150, 50));
    EXPECT_EQ(PickChooser::uncovers(gems, 4), 2);
    EXPECT_EQ(PickChooser::uncovers(gems, 7), 0);
}

TEST(PickChooser, RatesTriplesThenUncoveringAndPairsAndStaysClearOfAFullTray) {
    struct Case {
        const char* what;
        std::vector<int> tray;
        int expected;  // index into pyramid()
        bool safe;
    };
    for (const Case& c : {
             // Nothing held: the gem that frees four beats a pair of 5s in sight.
             Case{"empty tray", {}, 4, true},
             // Two 5s held: the triple comes first.
             Case{"a triple to finish", {5, 5}, 5, true},
             // One 3 held, and only one 3 to be seen: still the gem that frees four.
             Case{"a colour held", {3}, 4, true},
             // Six on the tray, no triple: every pick fills it; the best one is still named.
             Case{"a full tray ahead", {1, 1, 2, 2, 6, 6}, 4, false},
             // Six on the tray with two 5s among them: only a 5 survives.
             Case{"one way out", {1, 1, 2, 2, 5, 5}, 5, true},
         }) {
        bool safe = !c.safe;
        EXPECT_EQ(PickChooser::choose(pyramid(), c.tray, safe), c.expected) << c.what;
        EXPECT_EQ(safe, c.safe) << c.what;
    }
}

TEST(PickChooser, TieBreaksDecideOnlyBetweenEqualsAndNoUncoveredGemMeansNoPick) {
    // Two lone bright gems of colours the tray does not hold: the tie-break decides.
    std::vector<Gem> gems = {gem(1, 0, 0, 0), gem(2, 0, 300, 0)};
    bool safe = false;
    EXPECT_EQ(PickChooser::choose(gems, {}, safe, {0.1, 0.9}), 1);
    EXPECT_EQ(PickChooser::choose(gems, {}, safe, {0.9, 0.1}), 0);
    // A held colour outweighs any tie-break.
    EXPECT_EQ(PickChooser::choose(gems, {1}, safe, {0.0, 0.99}), 0);
    std::vector<Gem> dimmed = {gem(0, 0, 0, 0, false)};
    EXPECT_EQ(PickChooser::choose(dimmed, {}, safe), -1);
    EXPECT_FALSE(safe);
}

}  // namespace

#include "BoostedPlayer.h"
#include "DealHeap.h"

#include <gtest/gtest.h>

namespace {

using deal_heap::piles;

TEST(BoosterKit, BoostersComeWithTheLevelsThatOfferThem) {
    struct Case {
        int level;
        bool cannon, laser, shuffle, playOn;
    };
    const Case cases[] = {
        {3, false, false, false, false}, {4, true, false, false, false},
        {7, true, false, false, false},  {8, true, true, false, true},
        {11, true, true, false, true},   {12, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const BoosterKit kit = BoosterKit::forLevel(c.level);
        EXPECT_EQ(kit.cannon, c.cannon);
        EXPECT_EQ(kit.laser, c.laser);
        EXPECT_EQ(kit.shuffle, c.shuffle);
        EXPECT_EQ(kit.playOn, c.playOn);
    }
}

// Four colours in turn overflow the tray at the seventh pick. Playing on clears one
// colour of the full tray with the gem of it still on the board, and the rest then
// comes in triples, whichever colour the laser takes.
TEST(BoostedPlayer, PlayingOnSavesTheTrayThatFourColoursInTurnFill) {
    const auto heap = piles({{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}});
    const DealBoard board = DealBoard::fromLayout(heap.places);
    BoosterKit playOn;
    playOn.playOn = true;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_FALSE(BoostedPlayer::play(board, heap.colours, BoosterKit{}, seed));
        EXPECT_TRUE(BoostedPlayer::play(board, heap.colours, playOn, seed));
    }
}

TEST(BoostedPlayer, BoostersNeverLoseAGameTheHeuristicWins) {
    const auto heap = piles({{1, 1, 2, 2, 1, 2}, {3, 3, 3}});
    const DealBoard board = DealBoard::fromLayout(heap.places);
    for (int level : {3, 4, 8, 12})
        EXPECT_TRUE(BoostedPlayer::play(board, heap.colours, BoosterKit::forLevel(level), 1));
}

}  // namespace

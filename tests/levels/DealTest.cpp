/*
 * Checks the dealing of colours and the shapes that the layout generator builds. A recipe becomes
 * a layout, and its gems are either dealt colours directly or turned into a DealBoard, which
 * serves the quick deal and the look at what lies under each gem. The deals draw from one shared
 * random source, so the tests that deal seed it first and return it to the system's source when
 * they are done.
 */
#include "DealBoard.h"
#include "LayoutGenerator.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The designer's quick deal must be the game's deal, draw for draw.
TEST(Deal, TheQuickDealIsTheGamesDealForTheSameSeed) {
    const ShapeRecipe shapes[] = {
        {"rect", 5, 6, 4, Stacking::Pyramid, 0.0, 1},
        {"heart", 7, 8, 3, Stacking::Loose, 0.2, 2},
        {"dots", 6, 7, 5, Stacking::Column, 0.35, 3},
        {"letter-A", 5, 7, 3, Stacking::Cap, 0.0, 4},
    };
    for (const ShapeRecipe& recipe : shapes) {
        SCOPED_TRACE(recipe.family);
        const Layout layout = makeLayout(recipe);
        ASSERT_FALSE(layout.gems.empty());
        const DealBoard board = DealBoard::fromLayout(layout.gems);
        for (int colours : {1, 3, 7, 12}) {
            for (uint64_t seed = 1; seed <= 5; ++seed) {
                fe::seedRandom(seed);
                const std::vector<int> game = dealColours(layout.gems, colours);
                // Seeded again so that both deals start from the same state; otherwise the second
                // would carry on where the first stopped.
                fe::seedRandom(seed);
                const std::vector<int> quick = dealColoursQuickly(board, colours);
                ASSERT_EQ(game, quick) << colours << " colours, seed " << seed;
            }
        }
    }
    fe::useSystemRandom();
}

TEST(Deal, EveryGemOfAGeneratedLayoutIsDealtAndColoursComeInThrees) {
    fe::seedRandom(9);
    for (const std::string& family : shapeFamilies()) {
        SCOPED_TRACE(family);
        const Layout layout = makeLayout({family, 6, 8, 4, Stacking::Loose, 0.2, 5});
        // An empty layout has nothing to deal, so the family is passed over, not failed.
        if (layout.gems.empty()) continue;
        std::map<int, int> counts;
        for (int c : dealColours(layout.gems, 12)) {
            EXPECT_GT(c, 0);
            ++counts[c];
        }
        for (const auto& [colour, n] : counts) EXPECT_EQ(n % 3, 0) << "colour " << colour;
    }
    fe::useSystemRandom();
}

// Every family in every stacking: a multiple of three gems, inside the board area, and
// no gem above the bottom floor without a gem under it.
TEST(Layouts, EveryShapeKeepsTheLayoutRules) {
    int built = 0;
    for (const std::string& family : shapeFamilies())
        for (Stacking stacking :
             {Stacking::Pyramid, Stacking::Loose, Stacking::Cap, Stacking::Column})
            for (int floors : {1, 3, 6}) {
                const Layout l = makeLayout({family, 7, 10, floors, stacking, 0.2, 7});
                if (l.gems.empty()) continue;
                ++built;
                SCOPED_TRACE(family);
                EXPECT_EQ(l.gems.size() % 3, 0u);
                EXPECT_LE(l.width, BoardArea::kColumns);
                EXPECT_LE(l.height, BoardArea::kRows);
                const DealBoard board = DealBoard::fromLayout(l.gems);
                for (int g = 0; g < board.size(); ++g) {
                    EXPECT_LE(gemRightEdge(board.place(g)), l.width);
                    EXPECT_LE(gemTopEdge(board.place(g)), l.height);
                    if (board.place(g).floor == 0) continue;
                    int fathers = 0;
                    // Slots that hold kNone are empty, so this counts the gems that really lie
                    // under this one.
                    for (int f : board.fathers(g)) fathers += f != DealBoard::kNone;
                    EXPECT_GT(fathers, 0);
                }
            }
    // Each family is tried 4 × 3 = 12 times, so this needs nine families or more and fails if
    // skipped empty layouts leave too little checked.
    EXPECT_GT(built, 100);
}

}  // namespace

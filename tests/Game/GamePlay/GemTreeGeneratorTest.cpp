/*
 * Checks how colours are dealt to the gems of a tree: in runs of three, from the bottom upwards,
 * starting with a randomly drawn colour. Each test lays out a board, lets the generator paint its
 * tree and then counts the colours over the board's own nodes. Where the result depends on the
 * first draw, a seed giving the wanted colour is searched for and set again just before the
 * generator runs. The random source is shared by the whole program, so the fixture hands it back
 * to the system after each test.
 */
#include "GemTestSupport.h"
#include "GemTreeGenerator.h"
#include "Random.h"

#include <map>

using gemtest::Board;
using gemtest::Place;

namespace {

// Gems without a colour are counted under 0, so a comparison with an expected map also fails if a
// gem was left out.
std::map<int, int> colourCounts(const Board& b) {
    std::map<int, int> counts;
    for (auto& n : b.nodes) ++counts[n->getGemColor()];
    return counts;
}

// A seed whose first draw, reduced by n, gives the wanted colour.
uint64_t seedForFirstColour(int colour, uint32_t n) {
    // The colour must lie between 1 and n, or the search finds no match. For colour 2 of 4 it
    // takes the first seed whose draw leaves 1 when divided by 4. The source has already given
    // that draw when this returns, so callers must set the seed again.
    for (uint64_t seed = 1;; ++seed) {
        fe::seedRandom(seed);
        if (static_cast<int>(fe::random32() % n) + 1 == colour) return seed;
    }
}

// With a step of 2 no gem of the floor above can touch two of these at once, and nothing in the
// row covers anything else.
std::vector<Place> flatRow(int count) {
    std::vector<Place> places;
    for (int i = 0; i < count; ++i) places.push_back({0, 2 * i, 0});
    return places;
}

struct Generator : ::testing::Test {
    void TearDown() override { fe::useSystemRandom(); }
    fe::RefPtr<GemTreeGenerator> generator = GemTreeGenerator::create();
};

TEST_F(Generator, OneColourPaintsEveryGemTheSame) {
    Board b({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 5, 5}});
    generator->randomGenerate(b.tree, 1);
    EXPECT_EQ(colourCounts(b), (std::map<int, int>{{1, 4}}));
}

TEST_F(Generator, RunsOfThreeWrapBeforeTheLastColour) {
    struct Case {
        int first;
        std::map<int, int> counts;
    } cases[] = {
        {1, {{1, 6}, {2, 3}, {3, 3}}},
        {2, {{1, 3}, {2, 6}, {3, 3}}},
        {3, {{1, 3}, {2, 3}, {3, 6}}},
        {4, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
    };
    // Twelve gems make four runs. From colour 2 they are 2, 3, 1, 2, so colour 2 gets six gems.
    // The wrap comes after 3, so colour 4 turns up just when it is drawn first: 4, 1, 2, 3.
    for (const Case& c : cases) {
        Board b(flatRow(12));
        fe::seedRandom(seedForFirstColour(c.first, 4));
        generator->randomGenerate(b.tree, 4);
        EXPECT_EQ(colourCounts(b), c.counts) << "first colour " << c.first;
    }
}

TEST_F(Generator, ColourCountsAreMultiplesOfThreeOnAFullHeap) {
    // A 4 × 4 base, a 3 × 3 floor on it, then 2 × 2 and 1: 30 gems, all reachable.
    std::vector<Place> places;
    // Each floor is one smaller each way, so every upper gem lies on four: 16 + 9 + 4 + 1 = 30,
    // which is ten full runs.
    for (int f = 0; f < 4; ++f)
        for (int x = 0; x < 4 - f; ++x)
            for (int y = 0; y < 4 - f; ++y) places.push_back({f, x, y});
    ASSERT_EQ(places.size(), 30u);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        fe::seedRandom(seed);
        Board b(places);
        generator->generateTree(b.tree, 5);
        // A colour that was never dealt has no entry here, and that is allowed.
        for (auto [colour, count] : colourCounts(b)) {
            EXPECT_GE(colour, 1);
            EXPECT_LE(colour, 5);
            EXPECT_EQ(count % 3, 0) << "colour " << colour << " seed " << seed;
        }
    }
}

TEST_F(Generator, ShortLastRunBreaksTheMultipleOfThree) {
    fe::seedRandom(seedForFirstColour(1, 3));
    Board b(flatRow(7));
    generator->randomGenerate(b.tree, 3);
    // Runs 1, 2, then a run of one: 1 again (the wrap happens at n).
    EXPECT_EQ(colourCounts(b), (std::map<int, int>{{1, 4}, {2, 3}}));
}

TEST_F(Generator, GemsOnNothingAndWhatLiesOnThemStayUncoloured) {
    fe::seedRandom(3);
    // The gem at 7, 7 on floor 1 has nothing under it, so colouring cannot reach it. Both gems of
    // floor 2 lie on that gem, the one at 6, 6 by its corner, and so stay without colour too.
    Board b({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 7, 7}, {2, 7, 7}, {2, 6, 6}});
    generator->randomGenerate(b.tree, 3);
    EXPECT_GT(b[0]->getGemColor(), 0);
    EXPECT_GT(b[2]->getGemColor(), 0);
    EXPECT_EQ(b[3]->getGemColor(), 0);
    EXPECT_EQ(b[4]->getGemColor(), 0);
    EXPECT_EQ(b[5]->getGemColor(), 0);
}

TEST_F(Generator, AColourCountBelowOneDealsOneColourAndSaysSo) {
    // The log must show the number as it was passed in, although the dealing then goes on with one
    // colour.
    for (int n : {0, -3}) {
        Board b(flatRow(4));
        CapturedLog log;
        generator->generateTree(b.tree, n);
        EXPECT_TRUE(
            log.contains("GemTreeGenerator::generateTree difficutyId: " + std::to_string(n)));
        EXPECT_TRUE(log.contains("below 1"));
        EXPECT_EQ(colourCounts(b), (std::map<int, int>{{1, 4}}));
    }
}

TEST_F(Generator, AnEmptyTreeIsLeftAlone) {
    Board b({});
    generator->randomGenerate(b.tree, 4);
    generator->randomGenerate(nullptr, 4);
    EXPECT_EQ(b.tree->getGemCount(), 0);
}

TEST_F(Generator, SameFirstDrawGivesTheSameColourCounts) {
    std::vector<Place> places = flatRow(9);
    places.push_back({1, 0, 0});
    places.push_back({1, 2, 0});
    places.push_back({1, 4, 0});
    uint64_t seed = seedForFirstColour(2, 4);
    fe::seedRandom(seed);
    Board a(places);
    generator->randomGenerate(a.tree, 4);
    // The first run used up draws, so the same seed is set again. Colours are compared by count,
    // not gem by gem.
    fe::seedRandom(seed);
    Board b(places);
    generator->randomGenerate(b.tree, 4);
    EXPECT_EQ(colourCounts(a), colourCounts(b));
}

}  // namespace

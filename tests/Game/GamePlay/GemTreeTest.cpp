/*
 * Checks the tree that links each gem to those it lies on and those lying on it, one floor apart.
 * A gem's fathers are below it and its children above; its depth is the length of the longest
 * chain of gems over it, and 0 means uncovered. Adding and removing gems must keep links, depths,
 * floor lists and counts in step, for any order of adding and for places at the ends of int.
 * Further tests cover the shuffle of colours, who owns the gems, and the rules for touching and
 * for being ready to be coloured.
 */
#include "GemTestSupport.h"
#include "Random.h"

#include <algorithm>
#include <climits>
#include <map>

using gemtest::Board;
using gemtest::Place;

namespace {

constexpr QuadrantEnum kTL = QuadrantTopLeft, kTR = QuadrantTopRight, kBR = QuadrantBottomRight,
                       kBL = QuadrantBottomLeft;

TEST(GemTree, SingleGemIsUncoveredAndUnlinked) {
    Board b({{0, 3, 4}});
    EXPECT_EQ(b[0]->getGemDepth(), 0);
    for (int q = 0; q < kQuadrantCount; ++q) {
        EXPECT_EQ(b[0]->getGemFather(static_cast<QuadrantEnum>(q)), nullptr);
        EXPECT_EQ(b[0]->getGemChild(static_cast<QuadrantEnum>(q)), nullptr);
    }
    EXPECT_EQ(b.tree->getFloorCount(), 1);
    EXPECT_EQ(b.tree->getGemCount(), 1);
}

TEST(GemTree, GemOverFourGemsIsTheirChildInEachQuadrant) {
    // A gem reaches one step right and one step up, so the one at 0, 0 touches all four below. The
    // same place counts as top right, one less in x as left and one less in y as bottom.
    Board b({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 0}});
    GemNode* top = b[4];
    EXPECT_EQ(b[0]->getGemChild(kTR), top);
    EXPECT_EQ(b[1]->getGemChild(kTL), top);
    EXPECT_EQ(b[2]->getGemChild(kBR), top);
    EXPECT_EQ(b[3]->getGemChild(kBL), top);
    // Each link is held at both ends in opposite quadrants: the lower gem has its child at the top
    // right, so the child has that father at the bottom left.
    EXPECT_EQ(top->getGemFather(kBL), b[0]);
    EXPECT_EQ(top->getGemFather(kBR), b[1]);
    EXPECT_EQ(top->getGemFather(kTL), b[2]);
    EXPECT_EQ(top->getGemFather(kTR), b[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i]->getGemDepth(), 1) << i;
    EXPECT_EQ(top->getGemDepth(), 0);
    EXPECT_EQ(b.tree->getFloorCount(), 2);
}

TEST(GemTree, RemovingTheTopGemUncoversTheColumnInOneCall) {
    Board b({{0, 1, 1}, {1, 1, 1}, {2, 1, 1}});
    // Depth counts the whole chain above, not just the gems directly on top. The removal must
    // therefore pass down through the middle gem to the bottom one.
    EXPECT_EQ(b[0]->getGemDepth(), 2);
    EXPECT_EQ(b[1]->getGemDepth(), 1);
    b.tree->removeGemNode(b[2]);
    EXPECT_EQ(b[1]->getGemDepth(), 0);
    EXPECT_EQ(b[0]->getGemDepth(), 1);
    EXPECT_EQ(b[1]->getGemChild(kTR), nullptr);
    EXPECT_EQ(b.tree->getFloorCount(), 2);
    // The removed gem keeps what it had.
    EXPECT_EQ(b[2]->getGemFather(kBL), b[1]);
}

TEST(GemTree, AddOrderDoesNotChangeLinksOrDepths) {
    std::vector<Place> places{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 0},
                              {1, 1, 1}, {0, 2, 2}, {2, 0, 0}, {1, 2, 0}};
    Board inOrder(places);
    std::vector<size_t> order(places.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Reversed, most upper gems come before those they lie on, so a newly added gem must find its
    // children as well as its fathers.
    std::reverse(order.begin(), order.end());
    Board reversed(places, false);
    for (size_t i : order) reversed.tree->addGemNode(reversed[i]);
    // Floor lists follow the add order, so compare links and depths only.
    EXPECT_EQ(inOrder.links(), reversed.links());
}

TEST(GemTree, RemovingACoveredGemKeepsTheDepthOfTheGemsOnIt) {
    Board b({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Links join neighbouring floors only, so the bottom gem is not tied to the top one when the
    // middle goes. It ends up uncovered although a gem still stands on the same place two floors
    // up.
    b.tree->removeGemNode(b[1]);
    EXPECT_EQ(b[2]->getGemFather(kBL), nullptr);
    EXPECT_EQ(b[2]->getGemDepth(), 0);
    EXPECT_EQ(b[0]->getGemChild(kTR), nullptr);
    EXPECT_EQ(b[0]->getGemDepth(), 0);
    EXPECT_EQ(b.tree->getFloorCount(), 3);
}

TEST(GemTree, FloorCountFollowsTheHighestFloorHoldingGems) {
    Board b({{0, 0, 0}, {0, 5, 5}, {1, 5, 5}, {2, 9, 9}});
    b.tree->removeGemNode(b[0]);
    b.tree->removeGemNode(b[1]);
    EXPECT_EQ(b.tree->getFloorCount(), 3);  // floor 0 empty below gems
    // Taking the last gem off the top floor lowers the count at once. Floor 0 is empty by then but
    // lies below a floor in use, so its list can still be asked for.
    b.tree->removeGemNode(b[3]);
    EXPECT_EQ(b.tree->getFloorCount(), 2);
    EXPECT_EQ(b.tree->getGemsArray(0).size(), 0u);
    b.tree->removeGemNode(b[2]);
    // With floor 1 empty too, the count must go past the empty floor 0 and reach 0, not stop at 1.
    EXPECT_EQ(b.tree->getFloorCount(), 0);
    EXPECT_EQ(b.tree->getGemCount(), 0);
}

TEST(GemTree, PlacesAtTheEndsOfIntNeitherWrapNorOverflow) {
    constexpr int kMax = INT_MAX, kMin = INT_MIN;
    // Past the right end of the row lies nothing, least of all the left end.
    Board b({{0, kMin, 0}, {1, kMax, 0}, {0, kMax, kMax}, {1, kMax - 1, kMax - 1}, {kMin, 0, 0}});
    // Looking one step right of the largest x would wrap round to the smallest, where the first
    // gem stands, and would wrongly link the two. The gem on the lowest floor number has no floor
    // below to search and does not raise the floor count.
    EXPECT_EQ(b[0]->getGemDepth(), 0);
    EXPECT_EQ(b[1]->getGemFather(kBL), nullptr);
    EXPECT_EQ(b[3]->getGemFather(kTR), b[2]);
    EXPECT_FALSE(gemIsFahter(b[0], b[1]));
    EXPECT_EQ(b.tree->getFloorCount(), 2);
    // The highest floor there is counts as the top; the count stops at the largest int.
    Board tall({{0, 0, 0}, {kMax, 0, 0}});
    // Floor kMax would make the count kMax + 1, which does not fit an int, so it stays at kMax.
    // One floor lower, the count is exactly kMax with no cap needed.
    EXPECT_EQ(tall.tree->getFloorCount(), kMax);
    tall.tree->removeGemNode(tall[1]);
    EXPECT_EQ(tall.tree->getFloorCount(), 1);
    Board gap({{0, 0, 0}, {kMax - 1, 0, 0}});
    EXPECT_EQ(gap.tree->getFloorCount(), kMax);
    gap.tree->removeGemNode(gap[1]);  // at once, however far apart the floors lie
    EXPECT_EQ(gap.tree->getFloorCount(), 1);
    // So does the shuffle.
    Board far({{kMax - 1, 0, 0}, {0, 0, 0}});
    // No seed is set, so the check needs two coloured gems to swap whatever is drawn.
    far[0]->setGemColor(1);
    far[1]->setGemColor(2);
    far.tree->rearrangeGemNodes();
    EXPECT_EQ(far[0]->getGemColor(), 2);
    EXPECT_EQ(far[1]->getGemColor(), 1);
}

TEST(GemTree, GemAboveFloorZeroOnNothingHasNoFathers) {
    Board b({{0, 0, 0}, {1, 4, 4}});
    for (int q = 0; q < kQuadrantCount; ++q)
        EXPECT_EQ(b[1]->getGemFather(static_cast<QuadrantEnum>(q)), nullptr);
}

TEST(GemTree, BadRemovalsAndAddsAreReportedAndChangeNothing) {
    Board b({{0, 0, 0}, {1, 0, 0}, {0, 3, 3}});
    Board other({{0, 1, 0}}, false);
    b.tree->removeGemNode(b[2]);
    // The snapshot is taken after the valid removal, so the calls below must leave exactly this
    // state.
    std::string before = b.describe();
    CapturedLog log;
    // Five bad calls follow, and each must log one line, in this order. A node of another board
    // and one already removed are reported alike, while null has its own message for removing and
    // for adding.
    b.tree->removeGemNode(other[0]);
    b.tree->removeGemNode(b[2]);  // already gone
    b.tree->removeGemNode(nullptr);
    b.tree->addGemNode(nullptr);
    b.tree->addGemNode(b[0]);  // held already: a second copy would link it onto itself
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Assert failed: GemTree remove an unavailable node",
                               "Assert failed: GemTree remove an unavailable node",
                               "Assert failed: Gem cannot be NULL!", "Assert failed: Error!",
                               "Assert failed: GemTree add a node it already holds"}));
    EXPECT_EQ(b.describe(), before);
}

TEST(GemTree, GemsListsKeepAddOrderThroughRemovals) {
    Board b({{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}});
    // The gap must be closed by moving the later gems up. Filling it with the last gem would
    // change the order.
    b.tree->removeGemNode(b[1]);
    auto& list = b.tree->getGemsArray(0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0), b[0]);
    EXPECT_EQ(list.at(1), b[2]);
    EXPECT_EQ(list.at(2), b[3]);
    // The board's handle accounts for the one reference left, so the tree has given up its own.
    // The board drained the pool when it was built, so no pending release blurs the count.
    EXPECT_EQ(b[1]->referenceCount(), 1u);  // only the test holds it now
}

TEST(GemTree, ReleasingTheTreeFreesItsGems) {
    auto before = fe::Ref::liveCount();
    {
        // One gem is still in the tree when it goes and the other was removed before, so both ways
        // of letting go are covered.
        Board b({{0, 0, 0}, {1, 0, 0}});
        b.tree->removeGemNode(b[1]);
    }
    // Objects waiting in the pool still count as live, so it is emptied before the comparison.
    fe::AutoreleasePool::current().drain();
    EXPECT_EQ(fe::Ref::liveCount(), before);
}

TEST(GemTree, ShuffleKeepsTheColourCountsAndPlaces) {
    fe::seedRandom(7);
    Board one({{0, 0, 0}});
    one[0]->setGemColor(3);
    one.tree->rearrangeGemNodes();
    EXPECT_EQ(one[0]->getGemColor(), 3);

    Board two({{0, 0, 0}, {1, 0, 0}});
    two[0]->setGemColor(1);
    two[1]->setGemColor(2);
    // Two coloured gems must change places, since leaving both as they were would make the shuffle
    // look as if nothing had happened.
    two.tree->rearrangeGemNodes();
    EXPECT_EQ(two[0]->getGemColor(), 2);
    EXPECT_EQ(two[1]->getGemColor(), 1);

    // A gem without colour (one the colouring never reached) takes no part.
    Board unreached({{0, 0, 0}, {1, 0, 0}});
    // If the uncoloured gem took part, the 3 would move down to it.
    unreached[1]->setGemColor(3);
    unreached.tree->rearrangeGemNodes();
    EXPECT_EQ(unreached[0]->getGemColor(), 0);
    EXPECT_EQ(unreached[1]->getGemColor(), 3);

    std::vector<Place> places;
    // 31 gems over three floors in five colours: colour 1 gets seven and the others six each, so a
    // lost or doubled colour shows in the counts.
    for (int i = 0; i < 31; ++i) places.push_back({i % 3, i, 0});
    Board many(places);
    std::map<int, int> counts;
    for (size_t i = 0; i < many.nodes.size(); ++i) {
        many[i]->setGemColor(static_cast<int>(i % 5) + 1);
        ++counts[many[i]->getGemColor()];
    }
    // The description holds links, floor lists and counts but no colours, so it must come out the
    // same: colours move and gems stay.
    std::string links = many.describe();
    many.tree->rearrangeGemNodes();
    std::map<int, int> after;
    for (auto& n : many.nodes) ++after[n->getGemColor()];
    EXPECT_EQ(after, counts);
    EXPECT_EQ(many.describe(), links);
    fe::useSystemRandom();
}

TEST(GemNode, ColourZeroOrUnchangedDoesNothing) {
    Board b({{0, 0, 0}});
    b[0]->setGemColor(2);
    // Zero means no change here, so a colour once given cannot be taken off this way.
    b[0]->setGemColor(0);
    EXPECT_EQ(b[0]->getGemColor(), 2);
    b[0]->setGemColor(2);
    EXPECT_EQ(b[0]->getGemColor(), 2);
}

TEST(GemNode, WithoutARecordItStandsOnFloorZeroAtTheOrigin) {
    // A null record is allowed. The node then answers with fixed values, and type -1 is one of
    // them.
    fe::RefPtr<GemNode> node = GemNode::create(nullptr);
    fe::AutoreleasePool::current().drain();
    EXPECT_EQ(node->getGemFloor(), 0);
    EXPECT_EQ(node->getGemX(), 0);
    EXPECT_EQ(node->getGemType(), -1);
}

TEST(GemRules, WhichGemsTouchAndInWhichQuadrant) {
    // Touching takes one floor up and, in both x and y, the same place or one less. The last four
    // cases each break one part of this: x one more, y one more, two floors apart, and the same
    // floor. Their quadrant is a filler and is not checked.
    struct Case {
        Place lower, upper;
        bool touches;
        QuadrantEnum quadrant;
    } cases[] = {
        {{0, 1, 1}, {1, 0, 1}, true, kTL},  {{0, 1, 1}, {1, 1, 1}, true, kTR},
        {{0, 1, 1}, {1, 1, 0}, true, kBR},  {{0, 1, 1}, {1, 0, 0}, true, kBL},
        {{0, 1, 1}, {1, 2, 1}, false, kTR}, {{0, 1, 1}, {1, 1, 2}, false, kTR},
        {{0, 1, 1}, {2, 1, 1}, false, kTR}, {{1, 1, 1}, {1, 1, 1}, false, kTR},
    };
    for (const Case& c : cases) {
        auto lower = gemtest::makeNode(c.lower), upper = gemtest::makeNode(c.upper);
        EXPECT_EQ(gemIsFahter(lower, upper), c.touches) << c.upper.x << "," << c.upper.y;
        if (c.touches) {
            EXPECT_EQ(getChildQuadrant(lower, upper), c.quadrant);
        }
    }
    EXPECT_EQ(QuadrantOpposite(kTL), kBR);
    EXPECT_EQ(QuadrantOpposite(kTR), kBL);
    EXPECT_EQ(QuadrantOpposite(kBR), kTL);
    EXPECT_EQ(QuadrantOpposite(kBL), kTR);
}

TEST(GemRules, AGemIsReadyForColourOnceEverythingUnderItIs) {
    Board b({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Null counts as coloured so that an empty father slot holds nothing up. That is why the
    // bottom gem, with no fathers, is ready at once. Null itself is not a gem waiting for colour,
    // hence the false below.
    EXPECT_TRUE(IsGemNodeColored(nullptr));
    EXPECT_TRUE(IsGemNodeFatherAllColored(nullptr));
    EXPECT_FALSE(IsGemNodeColorPrepared(nullptr));
    EXPECT_TRUE(IsGemNodeColorPrepared(b[0]));
    EXPECT_FALSE(IsGemNodeColorPrepared(b[2]));
    // The upper gem lies on both lower ones, so one coloured father is not enough and the second
    // makes it ready. Once it has a colour of its own it is no longer waiting for one, and the
    // answer turns false again.
    b[0]->setGemColor(1);
    EXPECT_FALSE(IsGemNodeFatherAllColored(b[2]));
    b[1]->setGemColor(1);
    EXPECT_TRUE(IsGemNodeColorPrepared(b[2]));
    b[2]->setGemColor(1);
    EXPECT_FALSE(IsGemNodeColorPrepared(b[2]));
}

}  // namespace

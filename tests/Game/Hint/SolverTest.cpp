#include "AutoreleasePool.h"
#include "DealBoard.h"
#include "DealHeap.h"
#include "HeuristicPlayer.h"
#include "Node.h"
#include "Solver.h"
#include "SplitMix.h"
#include "TrayCounts.h"
#include "TrayRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using deal_heap::clears;
using deal_heap::exhaustive;
using deal_heap::Heap;
using deal_heap::piles;

TEST(Solver, HandMadeBoardsGetTheirKnownAnswer) {
    struct Case {
        const char* name;
        Heap heap;
        Verdict expected;
    };
    const Case cases[] = {
        {"triples one after another", piles({{1, 1, 1, 2, 2, 2, 3, 3, 3}}), Verdict::Winnable},
        // One pile: the order is forced, and seven colours come before any third gem.
        {"seven colours before a triple",
         piles({{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}}), Verdict::Lost},
        // Colours in turn hold two of each before the first triple: three fit, four do not.
        {"three colours in turn", piles({{1, 2, 3, 1, 2, 3, 1, 2, 3}}), Verdict::Winnable},
        {"four colours in turn", piles({{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}}), Verdict::Lost},
        {"a colour that is not a multiple of three", piles({{1, 1, 2, 2, 2, 1, 1}}), Verdict::Lost},
        // The greedy player pairs the early colours and chokes; another order clears it.
        {"an order the greedy player misses",
         piles({{5, 3, 1, 4}, {1, 5, 2, 5, 3, 2}, {4, 2, 4, 1, 3}}), Verdict::Winnable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DealBoard board = DealBoard::fromLayout(c.heap.places);
        Solver solver;
        const SolveResult r = solver.solve(board, c.heap.colours);
        EXPECT_EQ(r.verdict, c.expected) << verdictName(r.verdict);
        if (r.verdict == Verdict::Winnable) {
            EXPECT_TRUE(clears(board, c.heap.colours, r.picks));
        }
        EXPECT_EQ(exhaustive(board, c.heap.colours), c.expected == Verdict::Winnable);
    }
}

// The hint builds its board in the middle of a frame: the gems it makes for that go at
// once, what the frame had made so far stays until the frame ends.
TEST(Solver, BuildingABoardMidFrameFreesOnlyItsOwnTemporaries) {
    fe::AutoreleasePool& pool = fe::AutoreleasePool::current();
    pool.drain();
    const auto before = fe::Ref::liveCount();
    fe::Node* madeThisFrame = fe::Node::create();
    const Heap heap = piles({{1, 1, 1, 2, 2, 2}});
    const DealBoard board = DealBoard::fromLayout(heap.places);
    (void)dealColours(heap.places, 2);
    EXPECT_EQ(fe::Ref::liveCount(), before + 1);
    EXPECT_TRUE(pool.contains(madeThisFrame));
    pool.drain();
    EXPECT_EQ(fe::Ref::liveCount(), before);
}

TEST(Solver, TheGreedyCaseReallyDefeatsTheGreedyPlayer) {
    const Heap heap = piles({{5, 3, 1, 4}, {1, 5, 2, 5, 3, 2}, {4, 2, 4, 1, 3}});
    const DealBoard board = DealBoard::fromLayout(heap.places);
    const Playthrough greedy = HeuristicPlayer(0.0).play(board, heap.colours, 1);
    EXPECT_FALSE(greedy.won);
    EXPECT_FALSE(clears(board, heap.colours, greedy.picks));
}

// Random small heaps of piles and two-floor blocks: the remembered, reordered search
// must reach the verdict of trying every order.
TEST(Solver, AgreesWithTryingEveryOrderOnSmallBoards) {
    SplitMix rng(11);
    int lost = 0, won = 0;
    for (int t = 0; t < 300; ++t) {
        const int colours = 3 + static_cast<int>(rng.next() % 4);
        std::vector<int> bag;
        for (int c = 1; c <= colours; ++c)
            for (int k = 0; k < 3; ++k) bag.push_back(c);
        for (size_t i = bag.size(); i > 1; --i) std::swap(bag[i - 1], bag[rng.next() % i]);
        Heap heap;
        if (t % 2 == 0) {
            std::vector<std::vector<int>> tops(2 + rng.next() % 3);
            for (int c : bag) tops[rng.next() % tops.size()].push_back(c);
            heap = piles(tops);
        } else {
            // A block of floor 0 with gems of floor 1 over it, then more on those.
            std::vector<GemPlace> places;
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 3; ++y) places.push_back({0, x, y});
            const GemPlace upper[] = {{1, 0, 0}, {1, 2, 0}, {1, 1, 1}, {2, 1, 0}, {1, 0, 1},
                                      {2, 0, 0}, {1, 2, 1}, {3, 0, 0}, {2, 1, 1}};
            for (const GemPlace& p : upper) places.push_back(p);
            places.resize(std::min(places.size(), bag.size()));
            heap.places = places;
            heap.colours.assign(bag.begin(), bag.begin() + static_cast<long>(places.size()));
            while (heap.places.size() % 3 != 0) heap.places.pop_back(), heap.colours.pop_back();
        }
        const DealBoard board = DealBoard::fromLayout(heap.places);
        Solver solver;
        const SolveResult r = solver.solve(board, heap.colours);
        ASSERT_NE(r.verdict, Verdict::Unknown);
        const bool truth = exhaustive(board, heap.colours);
        ASSERT_EQ(r.verdict == Verdict::Winnable, truth) << "board " << t;
        if (truth) {
            ASSERT_TRUE(clears(board, heap.colours, r.picks)) << "board " << t;
            ++won;
        } else {
            ++lost;
        }
    }
    // Both answers must have been exercised for the comparison to mean anything.
    EXPECT_GT(lost, 10);
    EXPECT_GT(won, 10);
}

TEST(Solver, ARunOutBudgetAnswersUnknownNotLost) {
    const Heap heap = piles({{1, 2, 3, 4, 5, 1, 2}, {6, 7, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}});
    const DealBoard board = DealBoard::fromLayout(heap.places);
    SolverBudget tiny;
    tiny.nodes = 3;
    EXPECT_EQ(Solver(tiny).solve(board, heap.colours).verdict, Verdict::Unknown);
    EXPECT_NE(Solver().solve(board, heap.colours).verdict, Verdict::Unknown);
}

TEST(Solver, ASolverUsedAgainForgetsTheBoardBefore) {
    const Heap lost = piles({{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}});
    const Heap won = piles({{1, 2, 3, 1, 2, 3, 1, 2, 3, 7, 7, 7}});
    const DealBoard a = DealBoard::fromLayout(lost.places), b = DealBoard::fromLayout(won.places);
    Solver solver;
    EXPECT_EQ(solver.solve(a, lost.colours).verdict, Verdict::Lost);
    EXPECT_EQ(solver.solve(b, won.colours).verdict, Verdict::Winnable);
}

// The cannon and the laser take gems from under others. Such a gem stays gone when the
// gems over it are picked later: it never becomes a pick again, nor counts as uncovered.
TEST(DealPosition, AGemTakenFromUnderAnotherNeverComesBack) {
    // Left pile 0-3 (tops first), right pile 4-8; the cannon took the three 2s, one of
    // them (gem 2) from under gem 1.
    const Heap heap = piles({{1, 3, 2, 3}, {2, 1, 1, 2, 3}});
    const DealBoard board = DealBoard::fromLayout(heap.places);
    DealPosition pos(board, heap.colours);
    for (int g : {2, 4, 7}) pos.takeOff(g);
    EXPECT_EQ(pos.remaining(), 6);
    EXPECT_EQ(pos.uncovers(1), 0);  // what lies under it is gone already
    pos.pick(0);
    const TrayCounts::Pick how = pos.pick(1);
    EXPECT_FALSE(pos.available().test(2));
    EXPECT_TRUE(pos.available().test(3));
    pos.unpick(1, how);
    EXPECT_FALSE(pos.available().test(2));
    EXPECT_TRUE(pos.available().test(1));
    // The rest clears: 1, then 3 3, then 1 1 and 3.
    const SolveResult r = Solver().solve(pos);
    ASSERT_EQ(r.verdict, Verdict::Winnable);
    EXPECT_EQ(r.picks.size(), 5u);
    for (int g : r.picks) EXPECT_NE(g, 2);
}

// The solver's compact tray must decide every pick as the game's tray rules do.
TEST(TrayCounts, CountsDecideEveryPickAsTheGameTrayDoes) {
    SplitMix rng(3);
    for (int run = 0; run < 200; ++run) {
        TrayCounts tray;
        TrayRules rules;
        const int colours = 1 + static_cast<int>(rng.next() % 9);
        for (int pick = 0; pick < 60; ++pick) {
            const int c = 1 + static_cast<int>(rng.next() % static_cast<uint64_t>(colours));
            const bool survives = tray.survives(c);
            const TrayCounts::Pick how = tray.add(c);
            const bool triple = rules.add(c);
            ASSERT_EQ(how == TrayCounts::Pick::Triple, triple);
            ASSERT_EQ(how == TrayCounts::Pick::Full, rules.isFull());
            ASSERT_EQ(survives, !rules.isFull());
            ASSERT_EQ(tray.size, rules.size());
            for (int k = 1; k <= colours; ++k)
                ASSERT_EQ(tray.count[static_cast<size_t>(k)], rules.count(k));
            if (how == TrayCounts::Pick::Full) break;
        }
    }
}

TEST(HeuristicPlayer, ItsGamesFollowTheRulesAndItsWinsClear) {
    SplitMix rng(8);
    for (int t = 0; t < 100; ++t) {
        std::vector<std::vector<int>> tops(3);
        std::vector<int> bag;
        for (int c = 1; c <= 6; ++c)
            for (int k = 0; k < 3; ++k) bag.push_back(c);
        for (size_t i = bag.size(); i > 1; --i) std::swap(bag[i - 1], bag[rng.next() % i]);
        for (int c : bag) tops[rng.next() % 3].push_back(c);
        const Heap heap = piles(tops);
        const DealBoard board = DealBoard::fromLayout(heap.places);
        for (double mistakes : {0.0, 0.3}) {
            const Playthrough p = HeuristicPlayer(mistakes).play(board, heap.colours, rng.next());
            EXPECT_EQ(p.won, clears(board, heap.colours, p.picks));
            if (p.won) {
                EXPECT_TRUE(exhaustive(board, heap.colours));
            }
        }
    }
}

}  // namespace

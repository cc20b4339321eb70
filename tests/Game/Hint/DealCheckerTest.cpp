// The frame-by-frame deal checker and the hint it gives, on small hand-made positions
// whose answer is known by trying every order.
#include "DealChecker.h"
#include "DealHeap.h"
#include "HeuristicPlayer.h"
#include "HintChooser.h"
#include "Solver.h"
#include "SplitMix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using deal_heap::exhaustive;
using deal_heap::Heap;
using deal_heap::piles;
using deal_heap::uncovered;

// A position in the middle of an attempt: a heap of piles with gems already waiting on
// the tray (the gems they came from are no longer on the board).
struct Midgame {
    Heap heap;
    std::vector<int> tray;
    DealBoard board;

    Midgame(const std::vector<std::vector<int>>& tops, std::vector<int> onTray)
        : heap(piles(tops)), tray(std::move(onTray)), board(DealBoard::fromLayout(heap.places)) {}

    DealPosition position() const {
        DealPosition pos(board, heap.colours);
        TrayCounts counts;
        for (int c : tray) counts.add(c);
        pos.setTray(counts);
        return pos;
    }
    TrayRules rules() const {
        TrayRules r;
        for (int c : tray) r.add(c);
        return r;
    }
    // The truth after one more pick, by trying every order.
    bool winnableAfter(int gem) const {
        std::vector<bool> gone(static_cast<size_t>(board.size()), false);
        if (gem < 0 || !uncovered(board, gone, gem)) return false;
        gone[static_cast<size_t>(gem)] = true;
        TrayRules next = rules();
        next.add(heap.colours[static_cast<size_t>(gem)]);
        return !next.isFull() && exhaustive(board, heap.colours, gone, next);
    }
    bool winnable() const {
        std::vector<bool> gone(static_cast<size_t>(board.size()), false);
        return exhaustive(board, heap.colours, gone, rules());
    }
};

// Steps the checker frame by frame to its answer; the number of frames it took.
int settle(DealChecker& checker) {
    int frames = 0;
    while (checker.searching()) {
        const uint64_t before = checker.visited();
        checker.step();
        EXPECT_LE(checker.visited() - before, checker.budget().perFrame);
        ++frames;
    }
    return frames;
}

DealChecker::Budget slices(uint64_t perFrame, uint64_t perPosition = 200000) {
    DealChecker::Budget b;
    b.perFrame = perFrame;
    b.perPosition = perPosition;
    b.memoEntries = 1024;  // plenty for a dozen gems
    return b;
}

// Six on the tray, three gems of the greedy player's favourite colour: its pick of the
// colour it holds two of loses, the only winning pick is the lone 3 on the left pile.
const std::vector<std::vector<int>> kGreedyLoses = {{3, 1, 4}, {1, 5, 2, 5, 3, 2}, {1, 3}};
const std::vector<int> kGreedyLosesTray = {4, 4, 2, 5};

TEST(DealChecker, HandMadePositionsGetTheirKnownAnswer) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> tops;
        std::vector<int> tray;
        Verdict expected;
    };
    const Case cases[] = {
        {"a fresh board cleared triple by triple", {{1, 1, 1, 2, 2, 2}}, {}, Verdict::Winnable},
        {"the greedy player's pick loses", kGreedyLoses, kGreedyLosesTray, Verdict::Winnable},
        {"a pair on the tray completed from the board", {{7, 2, 2, 2}}, {7, 7}, Verdict::Winnable},
        {"four colours in turn", {{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}}, {}, Verdict::Lost},
        // Six different colours wait; the only gems to pick make a pair, not a third.
        {"a tray one gem from full",
         {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
         {1, 2, 3, 4, 5, 6},
         Verdict::Lost},
        // The cannon took a covered gem: one of its colour can never make three.
        {"a colour left without its third", {{1, 1, 2, 2, 2}}, {}, Verdict::Lost},
        {"board empty, tray empty", {}, {}, Verdict::Winnable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Midgame s(c.tops, c.tray);
        ASSERT_EQ(s.winnable(), c.expected == Verdict::Winnable);
        DealChecker checker(slices(2));
        const DealPosition now = s.position();
        checker.restart(now);
        settle(checker);
        EXPECT_EQ(checker.verdict(), c.expected) << verdictName(checker.verdict());
        const Hint hint = HintChooser::choose(checker, now, 5);
        if (c.expected == Verdict::Winnable && !c.tops.empty()) {
            EXPECT_TRUE(hint.proven);
            EXPECT_TRUE(s.winnableAfter(hint.gem)) << "hint " << hint.gem;
        } else {
            EXPECT_FALSE(hint.proven);
        }
    }
}

TEST(DealChecker, WhereTheGreedyPickLosesTheHintIsTheOneWinningPick) {
    const Midgame s(kGreedyLoses, kGreedyLosesTray);
    const DealPosition now = s.position();
    SplitMix rng(5);
    const int greedy = HeuristicPlayer(0.0).choose(now, rng);
    ASSERT_GE(greedy, 0);
    EXPECT_FALSE(s.winnableAfter(greedy));
    std::vector<int> winning;
    for (int g = 0; g < s.board.size(); ++g)
        if (now.available().test(g) && s.winnableAfter(g)) winning.push_back(g);
    ASSERT_EQ(winning, std::vector<int>{0});

    DealChecker checker(slices(1));
    checker.restart(now);
    EXPECT_GT(settle(checker), 1);  // spread over several frames
    const Hint hint = HintChooser::choose(checker, now, 5);
    EXPECT_EQ(hint.gem, 0);
    EXPECT_TRUE(hint.proven);
}

// The win needs a pick the greedy player would not make; hint after hint clears it.
TEST(DealChecker, FollowingTheHintClearsADealTheGreedyPlayerLoses) {
    const Midgame s({{5, 3, 1, 4}, {1, 5, 2, 5, 3, 2}, {4, 2, 4, 1, 3}}, {});
    ASSERT_FALSE(HeuristicPlayer(0.0).play(s.board, s.heap.colours, 1).won);
    DealPosition now = s.position();
    DealChecker checker(slices(3));
    std::vector<int> picks;
    while (now.remaining() > 0) {
        checker.restart(now);
        settle(checker);
        ASSERT_EQ(checker.verdict(), Verdict::Winnable) << "after " << picks.size() << " picks";
        const Hint hint = HintChooser::choose(checker, now, picks.size());
        ASSERT_TRUE(hint.proven);
        ASSERT_NE(now.pick(hint.gem), TrayCounts::Pick::Full);
        picks.push_back(hint.gem);
    }
    EXPECT_TRUE(now.cleared());
    EXPECT_TRUE(deal_heap::clears(s.board, s.heap.colours, picks));
}

// Random heaps played a few random picks in: spread thin over frames, the checker
// reaches the verdict of trying every order, and the same one the solver reaches at once.
TEST(DealChecker, SpreadOverFramesItReachesTheVerdictOfEveryOrder) {
    SplitMix rng(23);
    int won = 0, lost = 0;
    for (int t = 0; t < 200; ++t) {
        const int colours = 3 + static_cast<int>(rng.next() % 4);
        std::vector<int> bag;
        for (int c = 1; c <= colours; ++c)
            for (int k = 0; k < 3; ++k) bag.push_back(c);
        for (size_t i = bag.size(); i > 1; --i) std::swap(bag[i - 1], bag[rng.next() % i]);
        std::vector<std::vector<int>> tops(2 + rng.next() % 3);
        for (int c : bag) tops[rng.next() % tops.size()].push_back(c);
        const Heap heap = piles(tops);
        const DealBoard board = DealBoard::fromLayout(heap.places);

        DealPosition now(board, heap.colours);
        std::vector<bool> gone(static_cast<size_t>(board.size()), false);
        TrayRules tray;
        for (int k = static_cast<int>(rng.next() % 5); k > 0; --k) {
            std::vector<int> open;
            now.available().forEach([&](int g) {
                if (now.tray().survives(now.colour(g))) open.push_back(g);
            });
            if (open.empty()) break;
            const int g = open[rng.next() % open.size()];
            now.pick(g);
            gone[static_cast<size_t>(g)] = true;
            tray.add(heap.colours[static_cast<size_t>(g)]);
        }
        const bool truth = exhaustive(board, heap.colours, gone, tray);
        DealChecker checker(slices(1 + rng.next() % 6));
        checker.restart(now);
        settle(checker);
        ASSERT_EQ(checker.verdict(), truth ? Verdict::Winnable : Verdict::Lost) << "heap " << t;
        const SolveResult once = Solver().solve(now);
        ASSERT_EQ(once.verdict, checker.verdict()) << "heap " << t;
        if (checker.verdict() == Verdict::Winnable) {
            EXPECT_EQ(once.nodes, checker.visited()) << "heap " << t;
            EXPECT_TRUE(deal_heap::clears(board, heap.colours, once.picks, gone, tray));
            ++won;
        } else {
            ++lost;
        }
    }
    EXPECT_GT(won, 20);
    EXPECT_GT(lost, 20);
}

TEST(DealChecker, PastItsBudgetItClaimsNothingAndTheHintIsTheHeuristicPick) {
    const Midgame s({{1, 2, 3, 4, 5, 1, 2}, {6, 7, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}}, {});
    const DealPosition now = s.position();
    DealChecker checker(slices(2, 5));
    checker.restart(now);
    EXPECT_EQ(settle(checker), 3);  // 2 + 2 + 1
    EXPECT_EQ(checker.verdict(), Verdict::Unknown);
    EXPECT_EQ(checker.visited(), 5u);
    EXPECT_EQ(checker.winningPick(), -1);
    EXPECT_EQ(checker.step(), Verdict::Unknown);  // spent: no more work
    EXPECT_EQ(checker.visited(), 5u);

    const Hint hint = HintChooser::choose(checker, now, 9);
    SplitMix rng(9);
    EXPECT_EQ(hint.gem, HeuristicPlayer(0.0).choose(now, rng));
    EXPECT_FALSE(hint.proven);
}

TEST(DealChecker, ARestartOrAStopForgetsTheLastPosition) {
    const Midgame lost({{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}}, {});
    const Midgame won({{1, 1, 1, 2, 2, 2}}, {});
    DealChecker checker(slices(1));
    checker.restart(lost.position());
    settle(checker);
    ASSERT_EQ(checker.verdict(), Verdict::Lost);

    const DealPosition next = won.position();
    checker.restart(next);
    EXPECT_EQ(checker.verdict(), Verdict::Unknown);
    EXPECT_TRUE(checker.searching());
    settle(checker);
    EXPECT_EQ(checker.verdict(), Verdict::Winnable);
    EXPECT_EQ(checker.winningPick(), 0);

    checker.stop();
    EXPECT_FALSE(checker.searching());
    EXPECT_EQ(checker.verdict(), Verdict::Unknown);
    EXPECT_EQ(checker.winningPick(), -1);
}

}  // namespace

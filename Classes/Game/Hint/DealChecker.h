#pragma once
#include "DealSearch.h"
#include "LostTable.h"
#include "Solver.h"

#include <cstdint>
#include <optional>

// Whether the attempt on the board can still be won, worked out a slice at a time so
// the frame rate never notices: told the position after every pick, it searches a few
// thousand positions a frame until it has a proof either way or the position's budget
// is spent, and then rests until the next pick.
class DealChecker {
public:
    struct Budget {
        uint64_t perFrame = 2000;       // positions searched in one frame
        uint64_t perPosition = 200000;  // then the answer stays unknown until the next pick
        uint32_t memoEntries = 1u << 15;
    };

    explicit DealChecker(Budget budget);
    DealChecker() : DealChecker(Budget{}) {}
    // The search keeps a reference to the checker's table.
    DealChecker(const DealChecker&) = delete;
    DealChecker& operator=(const DealChecker&) = delete;

    // Drops the search of the last position and starts on this one (copied; its board
    // must outlive the checker's use of it).
    void restart(const DealPosition& now);
    // Nothing to check: between attempts.
    void stop();
    // One frame's share of the search; the verdict so far.
    Verdict step();
    // Winnable or Lost once proved; Unknown while searching or past the budget.
    Verdict verdict() const { return _verdict; }
    bool searching() const;
    // The first pick of a winning order once winnable, else −1.
    int winningPick() const;
    uint64_t visited() const { return _search ? _search->visited() : 0; }
    const Budget& budget() const { return _budget; }

private:
    Budget _budget;
    LostTable _lost;
    std::optional<DealSearch> _search;
    Verdict _verdict = Verdict::Unknown;
};

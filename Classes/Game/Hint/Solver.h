#pragma once
#include "DealBoard.h"
#include "GemSet.h"
#include "LostTable.h"

#include <cstdint>
#include <vector>

enum class Verdict { Winnable, Lost, Unknown };
const char* verdictName(Verdict v);

struct SolverBudget {
    uint64_t nodes = 1000000;         // positions visited before the answer is "unknown"
    uint32_t memoEntries = 1u << 19;  // lost positions remembered; past this, forgotten
};

struct SolveResult {
    Verdict verdict = Verdict::Unknown;
    uint64_t nodes = 0;
    std::vector<int> picks;  // a winning order of gem indexes, when winnable
};

// Decides whether some order of picks clears a dealt board without boosters: a
// depth-first search over the picks with the lost positions remembered. A position is
// the set of gems gone; the tray follows from it (each colour's picks mod 3), and
// uncovered gems of one colour that lie on nothing are interchangeable, so positions
// that differ only in which of them went count as one.
class Solver {
public:
    explicit Solver(SolverBudget budget = {});
    // Reuses its tables across calls; one board and colouring per call.
    SolveResult solve(const DealBoard& board, const std::vector<int>& colours);

private:
    SolverBudget _budget;
    LostTable _lost;
};

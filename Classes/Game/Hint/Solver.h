#pragma once
#include "DealBoard.h"
#include "DealPosition.h"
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

// Decides whether some order of picks clears a dealt board without boosters, by the
// search of DealSearch run within a node budget.
class Solver {
public:
    explicit Solver(SolverBudget budget = {});
    // Reuses its tables across calls; one board and colouring per call.
    SolveResult solve(const DealBoard& board, const std::vector<int>& colours);
    // From a position in the middle of an attempt (boosters may have taken covered gems,
    // repainted or emptied the tray): can the rest still be cleared?
    SolveResult solve(const DealPosition& start);

private:
    SolverBudget _budget;
    LostTable _lost;
};

// Colours the tray can never clear make a position lost before any search: a colour
// whose gems on the board and on the tray are not a multiple of three, or one outside
// the colours a tray counts. False also for a colouring that does not fit the board.
bool coloursCanClear(const DealPosition& pos);

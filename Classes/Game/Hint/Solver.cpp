/*
 * Judges whether a position can still be cleared, first by a cheap count per colour and then by a
 * search with a node limit. The board overload checks its input and hands a fresh position to the
 * other overload, which does the work. The table of lost positions belongs to the solver and is
 * passed to each search.
 */
#include "Solver.h"

#include "DealSearch.h"

#include <array>

const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::Winnable:
            return "winnable";
        case Verdict::Lost:
            return "lost";
        case Verdict::Unknown:
            return "unknown";
    }
    return "unknown";
}

bool coloursCanClear(const DealPosition& pos) {
    std::array<int, TrayCounts::kMaxColour + 1> perColour{};
    for (int g = 0; g < pos.board().size(); ++g) {
        if (pos.removed().test(g)) continue;
        const int c = pos.colour(g);
        if (c < 0 || c > TrayCounts::kMaxColour) return false;
        ++perColour[static_cast<size_t>(c)];
    }
    // Board and tray count together: 4 gems on the board and 2 waiting make 6 and pass, while 4
    // and 1 make 5 and fail.
    for (int c = 0; c <= TrayCounts::kMaxColour; ++c)
        if ((perColour[static_cast<size_t>(c)] + pos.tray().count[static_cast<size_t>(c)]) % 3 != 0)
            return false;
    return true;
}

Solver::Solver(SolverBudget budget) : _budget(budget), _lost(budget.memoEntries) {}

SolveResult Solver::solve(const DealBoard& board, const std::vector<int>& colours) {
    if (board.size() > DealBoard::kMaxGems || static_cast<int>(colours.size()) != board.size())
        return {};
    // Refused here as Unknown, because coloursCanClear would turn such a colour into Lost.
    for (int c : colours)
        if (c < 0 || c > TrayCounts::kMaxColour) return {};
    return solve(DealPosition(board, colours));
}

SolveResult Solver::solve(const DealPosition& start) {
    SolveResult result;
    result.verdict = Verdict::Lost;
    if (!coloursCanClear(start)) return result;
    DealSearch search(start, _lost);
    const DealSearch::State state = search.run(_budget.nodes);
    result.nodes = search.visited();
    if (state == DealSearch::State::Won) {
        result.verdict = Verdict::Winnable;
        result.picks = search.path();
    } else {
        result.verdict = state == DealSearch::State::Lost ? Verdict::Lost : Verdict::Unknown;
    }
    return result;
}

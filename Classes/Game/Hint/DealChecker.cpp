/*
 * Runs one resumable search per position and turns its state into a verdict. A restart replaces
 * the search, each step feeds it one share of the budget, and the winning pick is read from the
 * finished search's path.
 */
#include "DealChecker.h"

#include <algorithm>

DealChecker::DealChecker(Budget budget) : _budget(budget), _lost(budget.memoEntries) {
    // The table's memory is taken now, at the start of an attempt, so no frame of the
    // search pays for growing it.
    _lost.reserveAll();
}

void DealChecker::restart(const DealPosition& now) {
    _search.reset();
    // Colours that cannot clear settle the verdict with no search at all, so searching() is false
    // and step() just returns Lost.
    if (!coloursCanClear(now)) {
        _verdict = Verdict::Lost;
        return;
    }
    _verdict = Verdict::Unknown;
    _search.emplace(now, _lost);
}

void DealChecker::stop() {
    _search.reset();
    _verdict = Verdict::Unknown;
}

bool DealChecker::searching() const {
    return _search && _search->state() == DealSearch::State::Searching &&
           _search->visited() < _budget.perPosition;
}

Verdict DealChecker::step() {
    if (!searching()) return _verdict;
    // searching() has just shown that visited is below perPosition, so the subtraction cannot
    // wrap. With the default budget a position gets at most 100 shares of 2000.
    const uint64_t share = std::min(_budget.perFrame, _budget.perPosition - _search->visited());
    switch (_search->run(share)) {
        case DealSearch::State::Won:
            _verdict = Verdict::Winnable;
            break;
        case DealSearch::State::Lost:
            _verdict = Verdict::Lost;
            break;
        case DealSearch::State::Searching:
            break;
    }
    return _verdict;
}

int DealChecker::winningPick() const {
    // The path is empty when the start was already cleared: won, yet with no pick to name.
    if (_verdict != Verdict::Winnable || !_search || _search->path().empty()) return -1;
    return _search->path().front();
}

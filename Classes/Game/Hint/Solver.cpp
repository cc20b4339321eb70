#include "Solver.h"

#include "DealPosition.h"

#include <algorithm>
#include <bit>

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

namespace {

struct Move {
    int gem;
    int score;
};

class Search {
public:
    Search(const DealBoard& board, const std::vector<int>& colours, uint64_t budget,
           LostTable& lost)
        : _pos(board, colours),
          _budget(budget),
          _lost(lost),
          _moves(static_cast<size_t>(board.size()) + 1) {
        // Uncovered gems that lie on nothing differ only by colour: group them.
        _free.resize(static_cast<size_t>(board.size()));
        std::vector<std::vector<int>> byColour(TrayCounts::kMaxColour + 1);
        for (int g = 0; g < board.size(); ++g) {
            bool onNothing = true;
            for (int f : board.fathers(g)) onNothing &= f == DealBoard::kNone;
            _free[static_cast<size_t>(g)] = onNothing;
            if (onNothing)
                byColour[static_cast<size_t>(colours[static_cast<size_t>(g)])].push_back(g);
        }
        for (auto& group : byColour)
            if (group.size() >= 2) {
                for (int g : group) _groupMask.set(g);
                _groups.push_back(std::move(group));
            }
    }

    bool run() { return dfs(0); }
    bool exhausted() const { return _exhausted; }
    uint64_t nodes() const { return _nodes; }
    const std::vector<int>& path() const { return _path; }

private:
    GemSet key() const {
        GemSet k = _pos.removed();
        for (size_t w = 0; w < k.words.size(); ++w) k.words[w] &= ~_groupMask.words[w];
        for (const auto& group : _groups) {
            int gone = 0;
            for (int g : group) gone += _pos.removed().test(g);
            for (size_t i = 0; gone > 0 && i < group.size(); ++i)
                if (!_pos.covered(group[i])) {
                    k.set(group[i]);
                    --gone;
                }
        }
        return k;
    }

    bool dfs(size_t depth) {
        if (_pos.remaining() == 0) return true;
        if (++_nodes > _budget) {
            _exhausted = true;
            return false;
        }
        const GemSet k = key();
        if (_lost.contains(k)) return false;

        auto& moves = _moves[depth];
        moves.clear();
        const TrayCounts& tray = _pos.tray();
        uint32_t freeColoursSeen = 0;
        _pos.available().forEach([&](int g) {
            const int c = _pos.colour(g);
            if (!tray.survives(c)) return;
            if (_free[static_cast<size_t>(g)]) {
                if (freeColoursSeen >> c & 1) return;
                freeColoursSeen |= 1u << c;
            }
            int score = _pos.uncovers(g) * 10 + tray.count[static_cast<size_t>(c)] * 3;
            if (tray.completesTriple(c)) score += 1000;
            moves.push_back({g, score});
        });
        std::stable_sort(moves.begin(), moves.end(),
                         [](const Move& a, const Move& b) { return a.score > b.score; });
        for (size_t i = 0; i < moves.size(); ++i) {
            const int g = _moves[depth][i].gem;
            const TrayCounts::Pick how = _pos.pick(g);
            _path.push_back(g);
            if (dfs(depth + 1)) return true;
            _path.pop_back();
            _pos.unpick(g, how);
            if (_exhausted) return false;
        }
        _lost.insert(k);
        return false;
    }

    DealPosition _pos;
    uint64_t _budget;
    uint64_t _nodes = 0;
    bool _exhausted = false;
    LostTable& _lost;
    std::vector<std::vector<Move>> _moves;
    std::vector<bool> _free;
    std::vector<std::vector<int>> _groups;
    GemSet _groupMask;
    std::vector<int> _path;
};

}  // namespace

Solver::Solver(SolverBudget budget) : _budget(budget), _lost(budget.memoEntries) {}

SolveResult Solver::solve(const DealBoard& board, const std::vector<int>& colours) {
    SolveResult result;
    // A colour whose count is not a multiple of three can never leave the tray.
    std::vector<int> perColour(TrayCounts::kMaxColour + 1, 0);
    for (int c : colours) {
        if (c < 0 || c > TrayCounts::kMaxColour) return result;
        ++perColour[static_cast<size_t>(c)];
    }
    if (board.size() > DealBoard::kMaxGems || static_cast<int>(colours.size()) != board.size())
        return result;
    result.verdict = Verdict::Lost;
    for (int n : perColour)
        if (n % 3 != 0) return result;

    _lost.clear();
    Search search(board, colours, _budget.nodes, _lost);
    const bool won = search.run();
    result.nodes = search.nodes();
    if (won) {
        result.verdict = Verdict::Winnable;
        result.picks = search.path();
    } else {
        result.verdict = search.exhausted() ? Verdict::Unknown : Verdict::Lost;
    }
    return result;
}

#pragma once
// Orders of picks worked out on a copy of a board: which gems may be taken when (a gem is
// free once every gem lying on it is gone) and what the tray holds after each pick (three
// of a colour vanish). Shared by the play-screen tests, which read the board's own links,
// and the journeys, which read them from a dump of the screen.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace playtest {

class PickPlanner {
public:
    // One gem: its colour and the indexes of the gems lying on it.
    struct Gem {
        int colour = 0;
        std::vector<int> coveredBy;
    };

    // `held`: the tray's gems by colour before the first pick.
    explicit PickPlanner(std::vector<Gem> gems, std::map<int, int> held = {})
        : _gems(std::move(gems)), _held(std::move(held)) {}

    // Clears the board without the tray ever holding `capacity` gems, as indexes in the
    // order to pick; empty when no order does (or the board is too big to plan).
    std::vector<int> win(int capacity = 7) {
        _triplesAllowed = true;
        return search(capacity, [this](uint64_t gone, int) { return gone == all(); });
    }
    // Fills the tray to `capacity` with no triple on the way; empty when no order does.
    std::vector<int> fill(int capacity = 7) {
        _triplesAllowed = false;
        return search(capacity, [capacity](uint64_t, int held) { return held == capacity; });
    }

private:
    using Goal = std::function<bool(uint64_t gone, int held)>;
    static uint64_t bit(int i) { return uint64_t{1} << i; }
    uint64_t all() const {
        return _gems.size() == 64 ? ~uint64_t{0} : bit(static_cast<int>(_gems.size())) - 1;
    }
    uint64_t coverOf(int i) const {
        uint64_t mask = 0;
        for (int c : _gems[static_cast<size_t>(i)].coveredBy) mask |= bit(c);
        return mask;
    }

    std::vector<int> search(int capacity, const Goal& goal) {
        std::vector<int> picks;
        if (_gems.size() > 64) return picks;
        std::set<uint64_t> dead;
        std::map<int, int> tray = _held;
        if (!dfs(0, tray, capacity, goal, dead, picks)) picks.clear();
        return picks;
    }

    // The tray follows from the gems gone (each colour's count mod 3, after what it held
    // at first), so a position that led nowhere once leads nowhere again.
    bool dfs(uint64_t gone, std::map<int, int>& tray, int capacity, const Goal& goal,
             std::set<uint64_t>& dead, std::vector<int>& picks) {
        int held = 0;
        for (auto& [colour, n] : tray) held += n;
        if (goal(gone, held)) return true;
        if (held >= capacity || dead.count(gone)) return false;
        std::vector<int> order;
        for (int i = 0; i < static_cast<int>(_gems.size()); ++i)
            if (!(gone & bit(i)) && !(coverOf(i) & ~gone)) order.push_back(i);
        // Colours already on the tray first: they finish triples sooner.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return tray[colourOf(a)] > tray[colourOf(b)]; });
        for (int i : order) {
            const int colour = colourOf(i);
            const int before = tray[colour];
            if (before == 2 && !_triplesAllowed) continue;
            tray[colour] = (before + 1) % 3;
            picks.push_back(i);
            if (dfs(gone | bit(i), tray, capacity, goal, dead, picks)) return true;
            picks.pop_back();
            tray[colour] = before;
        }
        dead.insert(gone);
        return false;
    }
    int colourOf(int i) const { return _gems[static_cast<size_t>(i)].colour; }

    std::vector<Gem> _gems;
    std::map<int, int> _held;
    bool _triplesAllowed = true;
};

}  // namespace playtest

// The second pass of the level design: the levels that break a band get another map,
// one at a time from the first, each judged against the levels before it as they now
// stand, so that a replacement can never break what came before.
#include "CurveBands.h"
#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace {

constexpr int kMaxColours = 12;
constexpr int kMaxUses = 4;       // levels one map may serve
constexpr int kSpacing = 12;      // levels between two uses of a map
constexpr int kAttempts = 40;     // measured replacements tried per level
constexpr double kMargin = 0.06;  // what the estimates of 64 deals leave to chance

LevelCurve curveOf(const LevelStats& s) {
    return {s.winnable, s.unknown, s.humanWin, s.boostedWin};
}

std::vector<LevelCurve> curveOf(const std::vector<DesignedLevel>& levels) {
    std::vector<LevelCurve> curve;
    for (const DesignedLevel& d : levels) curve.push_back(curveOf(d.stats));
    return curve;
}

}  // namespace

double LevelDesigner::refitCost(size_t i, int index, int colours, const Candidate::Estimate& e,
                                const std::vector<DesignedLevel>& levels, bool lookAhead) const {
    constexpr double kNo = std::numeric_limits<double>::infinity();
    const int level = static_cast<int>(i) + 1;
    const LevelStats& was = levels[i].stats;
    if (level < 30 && (colours > 8 || e.winnable < 0.97)) return kNo;
    if (e.winnable < CurveBands::minimumWinnable(level) + kMargin || e.unknown > 0.02) return kNo;
    if (e.boosted < CurveBands::kMinimumBoosted + kMargin) return kNo;

    // The room the neighbours leave to the human-pace share.
    const auto human = [&](size_t k) { return levels[k].stats.humanWin; };
    double low = 0.0, high = 1.0;
    if (i >= 1) low = std::max(low, human(i - 1) - CurveBands::kLargestStep);
    if (i >= 2 && human(i - 1) < human(i - 2)) low = std::max(low, human(i - 1));  // no dip
    if (i >= 3 && human(i - 2) < human(i - 3) && human(i - 2) <= human(i - 1))
        low = std::max(low, human(i - 2));  // the second level after a dip
    if (lookAhead && i + 1 < levels.size())
        high = std::min(high, human(i + 1) + CurveBands::kLargestStep - kMargin / 2);
    // A share of 1 cannot be beaten: there the estimate must simply reach it.
    if (e.human < std::min(1.0, low + kMargin) || e.human > high) return kNo;
    if (i >= 1 && e.winnable < levels[i - 1].stats.winnable - 0.25) return kNo;

    // Close to the share it had, so the curve keeps its shape; and, if it dips, with the
    // two levels after it easier.
    const double target = std::clamp(was.humanWin, std::min(1.0, low + 2 * kMargin), high);
    double cost = 3.0 * std::abs(e.human - target) + 1.0 * std::abs(e.winnable - was.winnable);
    const Layout& l = _pool[static_cast<size_t>(index)].layout;
    const Layout& old = _pool[static_cast<size_t>(levels[i].candidate)].layout;
    cost += 0.15 * std::abs(std::log(static_cast<double>(l.gems.size()) / old.gems.size()));
    if (i >= 1 && i + 2 < levels.size() && e.human < human(i - 1) &&
        e.human > std::min(human(i + 1), human(i + 2)) - kMargin)
        cost += 1.0;
    if (colours != levels[i].colours) cost += 0.5;

    auto used = _uses.find(index);
    if (used != _uses.end()) {
        if (used->second >= kMaxUses) return kNo;
        cost += 0.15 * used->second;
    }
    const size_t from = i >= kSpacing ? i - kSpacing : 0;
    const size_t to = std::min(levels.size(), i + kSpacing + 1);
    for (size_t k = from; k < to; ++k)
        if (k != i && levels[k].candidate == index) return kNo;
    return cost;
}

std::vector<DesignedLevel> LevelDesigner::rebalance(std::vector<DesignedLevel> levels) {
    _uses.clear();
    for (const DesignedLevel& d : levels) ++_uses[d.candidate];
    MeasureOptions m;
    m.colourings = _options.colourings;
    m.threads = _options.threads;
    m.budget = _options.budget;
    int replaced = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        std::vector<LevelCurve> curve = curveOf(levels);
        std::string fault = CurveBands::fault(curve, i);
        if (fault.empty()) continue;
        const int level = static_cast<int>(i) + 1;
        if (_options.verbose) std::fprintf(stderr, "level %3d: %s\n", level, fault.c_str());

        std::set<std::pair<int, int>> rejected;
        bool fitted = false;
        for (int attempt = 0; attempt < kAttempts && !fitted; ++attempt) {
            // The level's own colour count first, another only when no map can keep it;
            // with room for the level after it first, else that one is mended in its turn.
            int best = -1, bestColours = 0;
            for (int pass = 0; pass < 4 && best < 0; ++pass) {
                const bool ownColours = pass < 2;
                const bool lookAhead = pass % 2 == 0;
                double bestCost = std::numeric_limits<double>::infinity();
                for (size_t k = 3; k < _pool.size(); ++k)
                    for (const auto& [n, e] : _pool[k].estimates) {
                        if (n > kMaxColours || (ownColours && n != levels[i].colours)) continue;
                        if (rejected.count({static_cast<int>(k), n})) continue;
                        const double c = refitCost(i, static_cast<int>(k), n, e, levels, lookAhead);
                        if (c < bestCost) {
                            bestCost = c;
                            best = static_cast<int>(k);
                            bestColours = n;
                        }
                    }
            }
            if (best < 0) break;
            rejected.insert({best, bestColours});

            DesignedLevel d = levels[i];
            d.candidate = best;
            d.colours = bestColours;
            m.level = level;
            m.seed = _options.seed * 1000 + static_cast<uint64_t>(level) * 7919 + 500 +
                     static_cast<uint64_t>(attempt);
            d.stats = measureLevel(_pool[static_cast<size_t>(best)].layout, bestColours, m);
            curve[i] = curveOf(d.stats);
            fault = CurveBands::fault(curve, i);
            if (_options.verbose)
                std::fprintf(
                    stderr, "  try map %4d n %2d gems %3zu: win %.3f human %.3f boosted %.3f%s%s\n",
                    best, bestColours, _pool[static_cast<size_t>(best)].layout.gems.size(),
                    d.stats.winnable, d.stats.humanWin, d.stats.boostedWin,
                    fault.empty() ? "" : "  ", fault.c_str());
            if (fault.empty()) {
                --_uses[levels[i].candidate];
                ++_uses[best];
                levels[i] = std::move(d);
                fitted = true;
                ++replaced;
            }
        }
        if (!fitted)
            std::fprintf(stderr, "level %d: no map meets the bands; kept as it was\n", level);
    }
    if (_options.verbose) std::fprintf(stderr, "rebalance: %d levels replaced\n", replaced);
    return levels;
}

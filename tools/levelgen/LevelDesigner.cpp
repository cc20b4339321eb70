/*
 * Chooses maps for levels in three steps that must run in order: buildPool draws distinct layouts,
 * calibrate gives each one quick estimates per colour count, and design picks level by level the
 * pair with the lowest cost. The estimates only choose; a fuller measurement then accepts the pick
 * or sends design back for another. The steps share the pool, where a map is known by its index,
 * and the count of uses per map. Seeds all derive from the options.
 */
#include "LevelDesigner.h"

#include "CurveBands.h"
#include "SplitMix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxColours = 12;  // the gem artwork has twelve colours
const int kCalibratedColours[] = {4, 5, 6, 7, 8, 9, 10, 11, 12};

// The first three levels teach the game: three colours at most can never fill the
// seven places (two of each is six), so no deal of them can be lost.
const ShapeRecipe kIntroShapes[] = {
    {"rect", 3, 3, 1, Stacking::Pyramid, 0.0, 1},
    {"rect", 4, 3, 2, Stacking::Pyramid, 0.0, 1},
    {"diamond", 5, 5, 2, Stacking::Loose, 0.0, 1},
};
constexpr int kIntroColours = 3;

// The gem count aimed at: about 15 at level 1, 77 at level 130 and 109 at level 400, levelling off
// towards 114.
double plannedSize(int level) {
    return 14.0 + 100.0 * (1.0 - std::exp(-level / 130.0));
}

}  // namespace

LevelDesigner::LevelDesigner(DesignOptions options) : _options(options) {}

// Levels 16, 26, 36 and so on; level 6 is left out.
bool LevelDesigner::isBreather(int level) {
    return level >= 10 && level % 10 == 6;
}

double LevelDesigner::minimumWinnable(int level) {
    return CurveBands::minimumWinnable(level);
}

// From level 30 the plan falls by 0.3 up to level 400, with a wave of 23 levels on top: level 400
// comes to about 0.73. Starting at 30 also keeps the base of the power from being negative.
double LevelDesigner::plannedWinnable(int level) {
    if (level < 30) return 1.0;
    const double t = (level - 30) / 370.0;
    double w = 1.0 - 0.3 * std::pow(t, 0.9) + 0.04 * std::sin(2 * kPi * level / 23.0);
    if (isBreather(level)) w += 0.12;
    return std::clamp(w, 0.45, 1.0);
}

// Its wave is 17 levels long against 23 for plannedWinnable, so the two drift in and out of step.
// Level 400 comes to about 0.34.
double LevelDesigner::plannedHeuristic(int level) {
    if (level <= 3) return 1.0;
    const double t = level / 400.0;
    double h = 1.0 - 0.65 * std::pow(t, 0.75) + 0.05 * std::sin(2 * kPi * level / 17.0);
    if (isBreather(level)) h += 0.15;
    return std::clamp(h, 0.25, 1.0);
}

std::vector<int> LevelDesigner::itemsOf(int level) {
    // The cannon from level 4, the laser from level 8, the shuffle from level 12.
    std::vector<int> items;
    if (level >= 4) items.push_back(1);
    if (level >= 8) items.push_back(2);
    if (level >= 12) items.push_back(3);
    return items;
}

void LevelDesigner::buildPool() {
    _pool.clear();
    // The intro maps must stay at the front: calibrate and design recognise them by index alone.
    for (const ShapeRecipe& s : kIntroShapes) _pool.push_back({makeLayout(s), {}});
    SplitMix rng(_options.seed);
    const auto& families = shapeFamilies();
    // Layouts list their gems in a fixed order, so equal lists mean equal maps, whatever recipe
    // made them.
    std::set<std::vector<std::tuple<int, int, int>>> seen;
    for (auto& c : _pool) {
        std::vector<std::tuple<int, int, int>> key;
        for (auto& g : c.layout.gems) key.emplace_back(g.floor, g.x, g.y);
        seen.insert(key);
    }
    // Four tries per wanted map bound the loop, so the pool can end up smaller than poolSize. The
    // intro maps count towards it.
    for (int i = 0; i < _options.poolSize * 4 && static_cast<int>(_pool.size()) < _options.poolSize;
         ++i) {
        ShapeRecipe s;
        s.family = families[rng.next() % families.size()];
        // Half the shapes small: few gems of each colour under many floors are what
        // makes a deal losable at all.
        const bool small = rng.next() % 2 == 0;
        // Small shapes get 3 to 5 columns and 3 to 7 rows, others up to 7 and 10, the limits of
        // the board area.
        s.columns = 3 + static_cast<int>(rng.next() % (small ? 3 : 5));
        s.rows = 3 + static_cast<int>(rng.next() % (small ? 5 : 8));
        if (s.family == "tower")
            s.columns = 2 + static_cast<int>(rng.next() % 2),
            s.rows = 8 + static_cast<int>(rng.next() % 3);
        if (s.family == "wall") s.columns = 7, s.rows = 3 + static_cast<int>(rng.next() % 3);
        // Below 5 × 7 the sampling in shapeMask would skip parts of the glyph.
        if (s.family.rfind("letter-", 0) == 0)
            s.columns = std::max(s.columns, 5), s.rows = std::max(s.rows, 7);
        // Deep heaps make the hard levels: most shapes get three floors or more.
        s.floors = small || rng.next() % 5 < 3 ? 3 + static_cast<int>(rng.next() % 4)
                                               : 1 + static_cast<int>(rng.next() % 2);
        // Out of eight: three Pyramid, one Loose, one Cap, three Column.
        const uint64_t st = rng.next() % 8;
        s.stacking = st < 3   ? Stacking::Pyramid
                     : st < 4 ? Stacking::Loose
                     : st < 5 ? Stacking::Cap
                              : Stacking::Column;
        // Zero is listed twice so that half the recipes are not thinned.
        s.thinning = std::array<double, 4>{0.0, 0.0, 0.2, 0.35}[rng.next() % 4];
        s.seed = rng.next();
        Layout l = makeLayout(s);
        // This also drops the empty layouts that makeLayout returns for recipes that do not fit.
        if (l.gems.size() < 15 || l.gems.size() > 210) continue;
        std::vector<std::tuple<int, int, int>> key;
        for (auto& g : l.gems) key.emplace_back(g.floor, g.x, g.y);
        if (!seen.insert(key).second) continue;
        _pool.push_back({std::move(l), {}});
    }
    if (_options.verbose) std::fprintf(stderr, "pool: %zu maps\n", _pool.size());
}

void LevelDesigner::calibrate() {
    MeasureOptions m;
    m.colourings = _options.calibration;
    m.threads = _options.threads;
    m.quickDeals = true;
    m.budget = _options.budget;
    m.level = 12;  // the boosted estimate with every booster a level can bring
    for (size_t i = 0; i < _pool.size(); ++i) {
        Candidate& c = _pool[i];
        if (i < std::size(kIntroShapes)) {
            // Filled by position, here and below, so the order must match the fields of Estimate.
            c.estimates[kIntroColours] = {1.0, 0.0, 1.0, 1.0, 1.0};
            continue;
        }
        for (int n : kCalibratedColours) {
            // Colour counts stay well under 131, so each pair of map and count gets its own seed.
            m.seed = _options.seed * 7 + i * 131 + static_cast<uint64_t>(n);
            const LevelStats s = measureLevel(c.layout, n, m);
            c.estimates[n] = {s.winnable, s.unknown, s.heuristicWin, s.humanWin, s.boostedWin};
        }
        if (_options.verbose) {
            std::fprintf(stderr, "pool %3zu %-10s %dx%d f%d %3zu gems:", i,
                         c.layout.recipe.family.c_str(), c.layout.width, c.layout.height,
                         c.layout.floors, c.layout.gems.size());
            for (const auto& [n, e] : c.estimates)
                std::fprintf(stderr, " %d:%.2f/%.2f", n, e.winnable, e.heuristic);
            std::fprintf(stderr, "\n");
        }
    }
}

// Rates a pair for a level: lower is better, infinity rules it out. The candidate must be an
// element of the pool itself, not a copy, because its index is taken from its address.
double LevelDesigner::cost(int level, const Candidate& c, int colours, const Candidate::Estimate& e,
                           const std::vector<DesignedLevel>& done) const {
    constexpr double kNo = std::numeric_limits<double>::infinity();
    // Stricter than the bands of 0.9 and 0.25, which leaves room for the full measurement to come
    // out lower than the estimate. The limit on unknown is likewise 0.02 against 0.05.
    const double floor = level < 30 ? 0.97 : 0.4;
    if (e.winnable < floor || e.unknown > 0.02) return kNo;
    if (level < 30 && colours > 8) return kNo;
    if (level >= 30 && e.heuristic < 0.1) return kNo;  // a person must win now and then
    // Missing the planned winnable share by 0.1 costs 0.3. Size is compared by logarithm, so half
    // and double the planned count both cost about 0.1.
    double cost = 3.0 * std::abs(e.winnable - plannedWinnable(level)) +
                  2.0 * std::abs(e.heuristic - plannedHeuristic(level)) +
                  0.15 * std::abs(std::log(c.layout.gems.size() / plannedSize(level)));
    // Gentle steps from the level before, except into and out of a breather.
    if (!done.empty()) {
        const LevelStats& before = done.back().stats;
        // This limit holds around breathers too; only the soft costs below are waived there. It
        // compares an estimate with the measured share of the level before.
        if (e.winnable < before.winnable - 0.15) return kNo;
        if (!isBreather(level) && !isBreather(level - 1))
            cost += 1.0 * std::abs(e.winnable - before.winnable) +
                    0.8 * std::abs(e.heuristic - before.heuristicWin);
    }
    const int index = static_cast<int>(&c - _pool.data());
    auto used = _uses.find(index);
    if (used != _uses.end()) {
        if (used->second >= 4) return kNo;
        cost += 0.15 * used->second;
    }
    // Neighbours should look different: no map twice within twelve levels, and the
    // same shape family not twice in a row.
    for (size_t k = done.size(), back = 0; k-- > 0 && back < 12; ++back) {
        if (done[k].candidate == index) return kNo;
        if (back == 0 && _pool[static_cast<size_t>(done[k].candidate)].layout.recipe.family ==
                             c.layout.recipe.family)
            cost += 0.25;
    }
    return cost;
}

std::vector<DesignedLevel> LevelDesigner::design() {
    std::vector<DesignedLevel> done;
    std::set<std::pair<int, int>> rejected;  // (candidate, colours) that measured outside
    MeasureOptions m;
    m.colourings = _options.colourings;
    m.threads = _options.threads;
    m.budget = _options.budget;
    for (int level = 1; level <= _options.levels; ++level) {
        for (int attempt = 0;; ++attempt) {
            int best = -1, bestColours = 0;
            // Intro levels have a fixed map, so a retry only measures it again with another seed.
            if (level <= static_cast<int>(std::size(kIntroShapes))) {
                best = level - 1;
                bestColours = kIntroColours;
            } else {
                double bestCost = std::numeric_limits<double>::infinity();
                for (size_t i = std::size(kIntroShapes); i < _pool.size(); ++i)
                    for (const auto& [n, e] : _pool[i].estimates) {
                        if (n > kMaxColours || rejected.count({static_cast<int>(i), n})) continue;
                        const double c = cost(level, _pool[i], n, e, done);
                        // Infinity is not less than infinity, so best stays -1 when every pair is
                        // ruled out, and the design then ends early with the levels done so far.
                        if (c < bestCost) {
                            bestCost = c;
                            best = static_cast<int>(i);
                            bestColours = n;
                        }
                    }
            }
            if (best < 0) {
                std::fprintf(stderr, "level %d: no map fits the plan\n", level);
                return done;
            }
            // Levels lie 7919 apart and attempts stop at 20, so no two measurements share a seed.
            m.seed = _options.seed * 1000 + static_cast<uint64_t>(level) * 7919 +
                     static_cast<uint64_t>(attempt);
            DesignedLevel d;
            d.level = level;
            d.candidate = best;
            d.colours = bestColours;
            d.items = itemsOf(level);
            m.level = level;
            d.stats = measureLevel(_pool[static_cast<size_t>(best)].layout, bestColours, m);
            // Wider than the 0.15 that cost allows, so a pick may measure somewhat worse than
            // estimated and still pass.
            const bool cliff =
                !done.empty() && d.stats.winnable < done.back().stats.winnable - 0.25;
            const bool inside =
                d.stats.winnable >= minimumWinnable(level) && d.stats.unknown < 0.05 && !cliff;
            if (_options.verbose)
                std::fprintf(
                    stderr,
                    "level %3d map %3d n %2d gems %3zu: win %.3f unk %.3f heur %.3f t3 %d%s\n",
                    level, best, bestColours, _pool[static_cast<size_t>(best)].layout.gems.size(),
                    d.stats.winnable, d.stats.unknown, d.stats.heuristicWin, d.stats.target3,
                    inside ? "" : "  (outside, again)");
            // The 21st attempt is taken whatever it measured. That bounds the loop, but such a
            // level may lie outside its band.
            if (inside || attempt >= 20) {
                ++_uses[best];
                done.push_back(std::move(d));
                break;
            }
            // The set outlives the level, so a rejected pair is not tried for later levels either.
            rejected.insert({best, bestColours});
        }
    }
    return done;
}

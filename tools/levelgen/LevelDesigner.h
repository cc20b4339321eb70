#pragma once
#include "LayoutGenerator.h"
#include "Measure.h"

#include <cstdint>
#include <map>
#include <vector>

struct DesignOptions {
    int levels = 400;
    int colourings = 500;  // per shipped level
    int calibration = 64;  // per map and colour count, to choose with
    int poolSize = 1800;   // shapes drawn for the pool of maps
    int threads = 4;
    uint64_t seed = 2026;
    SolverBudget budget{};
    bool verbose = false;
};

// A map of the pool with its quick estimates per colour count.
struct Candidate {
    Layout layout;
    struct Estimate {
        double winnable = 0, unknown = 0, heuristic = 0, human = 0, boosted = 0;
    };
    std::map<int, Estimate> estimates;
};

struct DesignedLevel {
    int level = 0;
    int candidate = -1;  // index in the pool
    int colours = 0;
    std::vector<int> items;
    LevelStats stats;
};

// Chooses a map and a colour count for every level so that the measured curve follows
// the plan: the first three levels cannot be lost, the rest get harder in gentle waves
// with a breather now and then, and every level stays inside its band.
class LevelDesigner {
public:
    explicit LevelDesigner(DesignOptions options);

    void buildPool();
    void calibrate();
    std::vector<DesignedLevel> design();
    // Replaces the levels of a design that break the bands of CurveBands, in order from
    // the first; the others stay as they are. A replaced level keeps its colour count
    // when some map can meet the bands with it.
    std::vector<DesignedLevel> rebalance(std::vector<DesignedLevel> levels);
    const std::vector<Candidate>& pool() const { return _pool; }

    // The plan. `minimumWinnable` is the band a level must measure inside.
    static double plannedWinnable(int level);
    static double plannedHeuristic(int level);
    static double minimumWinnable(int level);
    static bool isBreather(int level);
    static std::vector<int> itemsOf(int level);

private:
    double cost(int level, const Candidate& c, int colours, const Candidate::Estimate& e,
                const std::vector<DesignedLevel>& done) const;
    // How well a map and colour count would replace level i of the levels, by its
    // estimates; infinite where the estimates leave no room for the bands (with
    // lookAhead, also for the step down to the level after it).
    double refitCost(size_t i, int index, int colours, const Candidate::Estimate& e,
                     const std::vector<DesignedLevel>& levels, bool lookAhead) const;

    DesignOptions _options;
    std::vector<Candidate> _pool;
    std::map<int, int> _uses;  // candidate → levels using it
};

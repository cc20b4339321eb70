#pragma once
#include <string>
#include <vector>

// One level's measured shares, as the bands judge them.
struct LevelCurve {
    double winnable = 0;  // proved by the solver
    double unknown = 0;   // left undecided by its budget
    double human = 0;     // cleared by the human-pace player
    double boosted = 0;   // cleared by the heuristic player with the level's boosters
};

// The bands every shipped level keeps to. What players feel is the human-pace curve:
// it never falls off a cliff, and after each of its dips the next two levels are easier.
struct CurveBands {
    static constexpr double kMinimumWinnable = 0.25;
    static constexpr double kMaximumUnknown = 0.05;
    static constexpr double kMinimumBoosted = 0.5;
    static constexpr double kLargestStep = 0.3;  // between neighbours, winnable and human

    static double minimumWinnable(int level);
    // Level i (from 0) dips: easier than the one before and no harder than the next.
    static bool dips(const std::vector<LevelCurve>& curve, size_t i);
    // What level i breaks, judged against the levels before it only (levels after it
    // are judged when their turn comes); empty when it keeps to every band.
    static std::string fault(const std::vector<LevelCurve>& curve, size_t i);
};

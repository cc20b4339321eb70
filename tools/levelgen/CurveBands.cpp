/*
 * Judges one level of a measured curve and words the first band it breaks, so one reported fault
 * can hide others in the same level. The level's own shares are tested first, then the step down
 * from the level before, then the recovery after a dip.
 */
#include "CurveBands.h"

#include <cstdio>

double CurveBands::minimumWinnable(int level) {
    if (level <= 3) return 1.0;
    if (level < 30) return 0.9;
    return kMinimumWinnable;
}

// The first and last levels never dip, since both neighbours are needed.
bool CurveBands::dips(const std::vector<LevelCurve>& curve, size_t i) {
    return i > 0 && i + 1 < curve.size() && curve[i].human < curve[i - 1].human &&
           curve[i].human <= curve[i + 1].human;
}

std::string CurveBands::fault(const std::vector<LevelCurve>& curve, size_t i) {
    const LevelCurve& c = curve[i];
    const int level = static_cast<int>(i) + 1;
    char why[160];
    auto say = [&](const char* format, double a, double b) {
        std::snprintf(why, sizeof why, format, a, b);
        return std::string(why);
    };
    if (c.winnable < minimumWinnable(level))
        return say("winnable %.3f under %.2f", c.winnable, minimumWinnable(level));
    // Exactly 0.05 fails here, while a winnable share exactly at its minimum passes.
    if (c.unknown >= kMaximumUnknown)
        return say("unknown %.3f from %.2f", c.unknown, kMaximumUnknown);
    if (c.boosted < kMinimumBoosted)
        return say("boosted %.3f under %.2f", c.boosted, kMinimumBoosted);
    if (i == 0) return {};
    const LevelCurve& before = curve[i - 1];
    if (before.winnable - c.winnable > kLargestStep)
        return say("winnable falls from %.3f to %.3f", before.winnable, c.winnable);
    if (before.human - c.human > kLargestStep)
        return say("human-pace falls from %.3f to %.3f", before.human, c.human);
    // The level before dipped if this one is no easier; falling further is no dip yet.
    if (i >= 2 && before.human < curve[i - 2].human && c.human == before.human)
        return say("human-pace %.3f after a dip to %.3f", c.human, before.human);
    // Human shares 0.6, 0.4, 0.5, 0.4 fail at the fourth: the second dipped and the fourth is no
    // higher.
    if (i >= 2 && dips(curve, i - 2) && c.human <= curve[i - 2].human)
        return say("human-pace %.3f two after a dip to %.3f", c.human, curve[i - 2].human);
    return {};
}

/*
 * Hands each coin reward to the reporter installed last; installing nullptr goes back to the log
 * line.
 */
#include "CoinRewardReporter.h"

#include "Log.h"

namespace {
CoinRewardReporter g_reporter = nullptr;
}

void setCoinRewardReporter(CoinRewardReporter reporter) {
    g_reporter = reporter;
}

void reportCoinReward(int coins, const std::string& reason) {
    if (g_reporter)
        g_reporter(coins, reason);
    else
        fe::log("coin reward %d (%s): no analytics reporter installed", coins, reason.c_str());
}

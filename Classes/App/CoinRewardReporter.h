#pragma once
#include <string>

// Where coins the host pays out are reported (the game-analytics kit's virtual-currency
// reward). Until a reporter is installed the reward is only logged.
using CoinRewardReporter = void (*)(int coins, const std::string& reason);
void setCoinRewardReporter(CoinRewardReporter reporter);
void reportCoinReward(int coins, const std::string& reason);

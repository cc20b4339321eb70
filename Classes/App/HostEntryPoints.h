#pragma once
#include <string>

// The calls a phone host makes into the game; jni/ exports them under their Java names.
// Coins they credit are flushed at once: the host may call while the game is in the
// background, where no frame end flushes the store.

// Pays coins once per host key; an empty key, one naming a game setting or record, or
// a negative amount is refused with a log line.
void awardApkCoins(const std::string& key, int coins);
// A negative amount is refused with a log line.
void addCoins(int coins);
void onShareStart();
void onShareComplete(int platform, int errorCode, const std::string& message);
int getMaxLevel();

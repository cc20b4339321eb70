#pragma once
#include <string>
// The calls a phone host makes into the game; jni/ exports them under their Java names.
void awardApkCoins(const std::string& key, int coins);
void addCoins(int coins);
void onShareStart();
void onShareComplete(int platform, int errorCode, const std::string& message);
int getMaxLevel();

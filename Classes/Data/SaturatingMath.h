#pragma once
#include <algorithm>
#include <climits>

// Counts the player holds stop at the ends of int instead of wrapping around.
inline int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

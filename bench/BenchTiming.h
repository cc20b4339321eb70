#pragma once
// The clock and the summary the ratio-printing benchmarks share.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs are taken in turns and summarised by their median, so a busy machine slows both
// sides of a ratio alike.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench

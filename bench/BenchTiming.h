#pragma once
// The clock and the median the ratio-printing benchmarks share.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench

#include "LeadingInteger.h"

#include <climits>
#include <cstdlib>

namespace fe {

int leadingInteger(const std::string& text) {
    // strtoll itself saturates at the ends of long long, which lie beyond int's.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace fe

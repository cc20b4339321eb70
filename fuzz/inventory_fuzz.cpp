// The stored booster inventory text, in both of its forms, read back and written again.
#include "FuzzSupport.h"
#include "ResourceInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    const std::array<int, 3> counts =
        ResourceInfo::parseCounts(std::string(fuzz::text(data, size)));
    for (int c : counts) fuzz::require(c >= 0, "a booster count is never below zero");
    fuzz::require(ResourceInfo::parseCounts(ResourceInfo::formatCounts(counts)) == counts,
                  "written counts read back the same");
    return 0;
}

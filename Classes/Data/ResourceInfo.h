#pragma once
#include "Resource.h"
#include "UserInfo.h"

#include <array>
#include <string>

// The booster inventory: cannon, laser and shuffle, stored together under "stusrd".
// Counts of one digit each keep the three-digit text ("286"); a count of 10 or more is
// stored as the three counts separated by commas ("12,0,3"). Both forms read back.
class ResourceInfo : public UserInfo {
public:
    static constexpr const char* kStoreKey = "stusrd";
    static constexpr int kStartingCount = 2;

    Resource* getResource(int eid) const { return dynamic_cast<Resource*>(getElement(eid)); }
    // Changes a count (never below 0) and stores the inventory at once.
    void addResource(int eid, int delta);
    // Stores the inventory and flushes the store.
    void saveInfo();

    // The stored text of three counts, and back; exposed for the tests of both forms.
    static std::string formatCounts(const std::array<int, 3>& counts);
    static std::array<int, 3> parseCounts(const std::string& text);

protected:
    void onLoad() override;
};

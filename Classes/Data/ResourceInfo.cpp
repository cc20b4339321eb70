/*
 * Keeps three booster counts as records in memory and as one encrypted text in the store. Loading
 * decrypts and parses the text into one record per booster; a change goes through addResource,
 * which rewrites the whole text.
 */
#include "ResourceInfo.h"

#include "Encrypto.h"
#include "FileHelper.h"
#include "Log.h"
#include "SaturatingMath.h"
#include "UserElementProvider.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace {
// This order is also the order of the counts in the stored text. Swapping two entries would give a
// player's saved cannons to another booster.
constexpr int kItemEids[3] = {ItemEidCannon, ItemEidLaser, ItemEidShuffle};

// A decimal field of the wide form; anything that is not a count reads as 0.
int parseField(const std::string& field) {
    long long value = 0;
    bool any = false;
    for (char c : field) {
        if (c == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        // Capping after each digit keeps the product small, so even a very long run of digits
        // cannot overflow; it ends at INT_MAX.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
        any = true;
    }
    return any ? static_cast<int>(value) : 0;
}
}  // namespace

std::string ResourceInfo::formatCounts(const std::array<int, 3>& counts) {
    std::array<int, 3> c;
    // A minus sign would break the one-character-per-count form, so negative counts are written as
    // 0.
    for (size_t j = 0; j < 3; ++j) c[j] = std::max(counts[j], 0);
    char text[48];
    if (std::all_of(c.begin(), c.end(), [](int n) { return n <= 9; }))
        std::snprintf(text, sizeof text, "%d%d%d", c[0], c[1], c[2]);
    else
        std::snprintf(text, sizeof text, "%d,%d,%d", c[0], c[1], c[2]);
    return text;
}

std::array<int, 3> ResourceInfo::parseCounts(const std::string& text) {
    std::array<int, 3> counts{0, 0, 0};
    if (text.find(',') != std::string::npos) {
        size_t start = 0;
        for (size_t j = 0; j < 3 && start <= text.size(); ++j) {
            // The last field has no comma after it and ends with the text. The next start then
            // lies past the end and stops the loop, so "12,5" reads as 12, 5 and 0.
            size_t end = std::min(text.find(',', start), text.size());
            counts[j] = parseField(text.substr(start, end - start));
            start = end + 1;
        }
        return counts;
    }
    for (size_t j = 0; j < 3 && j < text.size(); ++j) {
        const unsigned char c = static_cast<unsigned char>(text[j]);
        counts[j] = std::isdigit(c) ? c - '0' : 0;
    }
    return counts;
}

void ResourceInfo::onLoad() {
    const std::string stored = FileHelper::getStringValue(kStoreKey, "");
    // An empty store means that nothing was saved yet: each booster starts with kStartingCount,
    // and the result is stored below.
    const bool fresh = stored.empty();
    const std::array<int, 3> counts =
        fresh ? std::array<int, 3>{kStartingCount, kStartingCount, kStartingCount}
              : parseCounts(Decrypto(stored));
    for (size_t j = 0; j < 3; ++j) {
        auto* resource = static_cast<Resource*>(
            UserElementProvider::createUserElement(kItemEids[j], ElementTypeItem));
        resource->setCount(counts[j]);
        addElement(resource);
        resource->release();
    }
    // This must follow the loop, because saveInfo takes the counts from the added records.
    if (fresh) saveInfo();
}

void ResourceInfo::addResource(int eid, int delta) {
    Resource* resource = getResource(eid);
    if (!resource) {
        fe::log("ResourceInfo: no booster with eid %d; count unchanged", eid);
        return;
    }
    // The sum stops at the ends of int before the floor of 0 applies: 3 with a delta of -5 gives
    // 0.
    resource->setCount(std::max(saturatingAdd(resource->count(), delta), 0));
    saveInfo();
}

void ResourceInfo::saveInfo() {
    std::array<int, 3> counts{0, 0, 0};
    for (size_t j = 0; j < 3; ++j)
        if (Resource* resource = getResource(kItemEids[j])) counts[j] = resource->count();
    FileHelper::setStringValue(kStoreKey, Encrypto(formatCounts(counts)));
}

#include "TrayRules.h"

#include <algorithm>

int TrayRules::count(int colour) const {
    return static_cast<int>(std::count(_slots.begin(), _slots.end(), colour));
}

int TrayRules::insertIndex(const std::vector<int>& colours, int colour) {
    for (size_t i = colours.size(); i > 0; --i)
        if (colours[i - 1] == colour) return static_cast<int>(i);
    return static_cast<int>(colours.size());
}

std::vector<int> TrayRules::firstTriple(const std::vector<int>& colours, int colour) {
    std::vector<int> found;
    for (size_t i = 0; i < colours.size() && found.size() < 3; ++i)
        if (colours[i] == colour) found.push_back(static_cast<int>(i));
    if (found.size() < 3) found.clear();
    return found;
}

bool TrayRules::add(int colour) {
    const int k = insertIndex(colour);
    const int before = count(colour);
    _slots.insert(_slots.begin() + k, colour);
    if (before < 2) return false;
    // The run is contiguous and the new gem ends it, so the triple is the three ending at k.
    _slots.erase(_slots.begin() + (k - 2), _slots.begin() + (k + 1));
    return true;
}

int TrayRules::removeColour(int colour) {
    const auto was = _slots.size();
    std::erase(_slots, colour);
    return static_cast<int>(was - _slots.size());
}

void TrayRules::removeAt(int index) {
    if (index < 0 || index >= size()) return;
    _slots.erase(_slots.begin() + index);
}

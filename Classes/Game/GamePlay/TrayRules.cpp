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
    // The new gem and the two of its colour nearest before it. On a tray kept by these
    // rules they are the three ending at k; a tray handed in out of order must still
    // lose only gems of this colour.
    int left = 3;
    for (int i = k; i >= 0 && left > 0; --i)
        if (_slots[static_cast<size_t>(i)] == colour) {
            _slots.erase(_slots.begin() + i);
            --left;
        }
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

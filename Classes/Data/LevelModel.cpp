#include "LevelModel.h"

#include "GameDataHelper.h"
#include "Log.h"

#include <string>

namespace {
const fe::ValueMap& levelDictionary(const fe::ValueMap& levelList, int eid) {
    return DictionaryValueForKey(levelList, std::to_string(eid));
}
}  // namespace

int LevelModel::targetScore(int index) const {
    if (index < 0 || index > 2) return INT_MAX;
    return _targetScores[static_cast<size_t>(index)];
}

int LevelModel::availableItemId(int index) const {
    if (index < 0 || index >= availableItemsCount()) return -1;
    return _availableItems[static_cast<size_t>(index)];
}

ElementModel* LevelModel::onLoad() {
    const fe::ValueMap& levelList = GameDataHelper::defaultHelper()->getLevelListDictionary();
    if (levelList.find(std::to_string(_eid)) == levelList.end()) {
        // An unknown level keeps the values of an unloaded one: no map, no reachable star.
        FE_ASSERT(false, "Level Model error, cannot find level config in level list");
        return this;
    }
    const fe::ValueMap& level = levelDictionary(levelList, _eid);
    _backgroundType = IntValueForKey(level, "backgroundtype");
    _mapId = IntValueForKey(level, "map");
    _difficultyId = IntValueForKey(level, "difficulty");
    // A model given its eid again reloads; its offer must not grow a second copy.
    _availableItems.clear();
    for (const fe::Value& item : ArrayValueForKey(level, "items"))
        _availableItems.push_back(IntValue(item));

    // Computed wide so that a huge third target cannot overflow the second.
    const long long third = IntValueForKey(level, "targetscore3");
    _targetScores = {static_cast<int>(third / 10), static_cast<int>(2 * third / 3),
                     static_cast<int>(third)};

    if (_eid <= kLevelsPerPage) {
        _position = fe::Point(floatValueForKey(level, "x"), floatValueForKey(level, "y"));
        _boxType = IntValueForKey(level, "boxtype");
    } else {
        // The template is eid mod 22 + 1, so page 1 never uses level 1's place.
        const int templateLevel = _eid % kLevelsPerPage + 1;
        const int page = _eid / kLevelsPerPage;
        const fe::ValueMap& layout = levelDictionary(levelList, templateLevel);
        const double y = static_cast<double>(floatValueForKey(layout, "y")) + page * kPageHeight;
        _position = fe::Point(floatValueForKey(layout, "x"), static_cast<float>(y));
        _boxType = IntValueForKey(layout, "boxtype");
    }
    return this;
}

#pragma once
#include "ElementModel.h"
#include "Geometry.h"

#include <array>
#include <climits>
#include <vector>

// One level of the level list: where its button sits, its map, its colours, the
// boosters it offers and the three scores of its stars.
class LevelModel : public ElementModel {
public:
    // Levels repeat the places of the first 22 on pages this many points high.
    static constexpr int kLevelsPerPage = 22;
    static constexpr double kPageHeight = 2210.0;

    int backgroundType() const { return _backgroundType; }
    int mapId() const { return _mapId; }
    int difficultyId() const { return _difficultyId; }
    int boxType() const { return _boxType; }
    const fe::Point& position() const { return _position; }

    // Index 0, 1, 2 = first, second, third star; any other index is out of reach.
    int targetScore(int index) const;
    int availableItemsCount() const { return static_cast<int>(_availableItems.size()); }
    // -1 past the end.
    int availableItemId(int index) const;

protected:
    ElementModel* onLoad() override;

private:
    int _boxType = 0;
    int _backgroundType = 0;
    fe::Point _position;
    int _mapId = -1;
    int _difficultyId = -1;
    std::vector<int> _availableItems;
    std::array<int, 3> _targetScores{INT_MAX, INT_MAX, INT_MAX};
};

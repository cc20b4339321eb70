#pragma once
#include "LayoutGenerator.h"

#include <string>
#include <vector>

// A level's button on the level map, for the first page.
struct LevelPlace {
    int level = 0;
    double x = 0;
    double y = 0;
    int boxType = 0;
};

// One row of the level list.
struct LevelEntry {
    int level = 0;
    int map = 0;
    int difficulty = 0;  // the colour count of the deal
    std::vector<int> items;
    int targetScore3 = 0;
};

// Reads the 22 places of one map page (x, y, boxtype per level) from the content's file.
std::vector<LevelPlace> readLevelPlaces(const std::string& jsonPath);

// The map file's axes are transposed against the model's: its "Height" counts the
// columns and its "x" is the row.
std::string mapPlist(const Layout& layout);
// "x", "y" and "boxtype" only for the levels that have a place.
std::string levelListPlist(const std::vector<LevelEntry>& levels,
                           const std::vector<LevelPlace>& places);

bool writeTextFile(const std::string& path, const std::string& text);

#pragma once
// Shared by the benchmarks over the shipped levels: a level's board, as the solver and the
// deal check see it, and its difficulty (how many colours it is dealt).
#include "AutoreleasePool.h"
#include "DealBoard.h"
#include "ElementModelProvider.h"
#include "FileUtils.h"
#include "LevelModel.h"
#include "MapModel.h"

#include <string>
#include <vector>

struct ShippedLevel {
    DealBoard board;
    int difficulty = 0;
};

inline ShippedLevel shippedLevel(int eid) {
    auto* files = fe::FileUtils::getInstance();
    files->setResourceRoot(std::string(FE_SOURCE_DIR) + "/Resources");
    files->setSearchPaths({"res/g", "res"});
    auto* level =
        static_cast<LevelModel*>(ElementModelProvider::createElementMode(eid, ElementTypeLevel));
    auto* map = static_cast<MapModel*>(
        ElementModelProvider::createElementMode(level->mapId(), ElementTypeMap));
    std::vector<GemPlace> places;
    for (const auto& g : map->gems()) places.push_back({g->floor(), g->x(), g->y()});
    ShippedLevel out{DealBoard::fromLayout(places), level->difficultyId()};
    level->release();
    map->release();
    fe::AutoreleasePool::current().drain();
    return out;
}

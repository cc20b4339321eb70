/*
 * Reads a level's map dictionary into sizes and a list of gems, turning the file's axes as it
 * goes. A gem entry of the wrong kind is logged and passed over, and the rest still load.
 */
#include "MapModel.h"

#include "GameDataHelper.h"
#include "Log.h"

void MapModel::setEid(int eid, ElementType type) {
    if (eid == _eid) return;
    ElementModel::setEid(eid, type);
}

ElementModel* MapModel::onLoad() {
    _gems.clear();
    const fe::ValueMap map = GameDataHelper::defaultHelper()->getMapConfigDictionary(_eid);
    // A file with Height 9 and Width 7 gives width 9 and height 7. A missing map reads as an empty
    // dictionary, so the sizes become 0, not -1.
    _width = IntValueForKey(map, "Height");
    _height = IntValueForKey(map, "Width");
    _floor = IntValueForKey(map, "Floor");
    for (const fe::Value& entry : ArrayValueForKey(map, "Gems")) {
        if (!entry.isMap()) {
            fe::log("MapModel: map %d has a gem that is not a dictionary; skipped", _eid);
            continue;
        }
        auto* gem = new Gem(entry.asValueMap());
        _gems.pushBack(gem);
        gem->release();
    }
    return this;
}

void MapModel::dumpMapInfo() const {
    fe::log("Level: {w:%d, h:%d}", _width, _height);
    for (const auto& gem : _gems)
        fe::log("  Gem: {floor:%2d, x:%2d, y:%2d, type:%2d}", gem->floor(), gem->x(), gem->y(),
                static_cast<int>(gem->type()));
}

/*
 * Answers a booster's texts and pack size from one table searched by eid. The table holds string
 * keys, which pass through LocalizedString on each call. An eid outside the table gets a fixed
 * text and a pack of 1.
 */
#include "ItemModel.h"

#include "LocalizedString.h"

namespace {

struct ItemInfo {
    int eid;
    const char* nameKey;
    const char* descriptionKey;
    int packSize;
};

constexpr ItemInfo kItems[] = {
    {ItemEidCannon, "model_cannon", "model_cannon_des", 6},
    {ItemEidLaser, "model_laser", "model_laser_des", 6},
    {ItemEidShuffle, "model_spell", "model_spell_des", 6},
    {ItemEidLifePack, "model_life", "model_life_des", 6},
};

const ItemInfo* findItem(int eid) {
    for (const auto& item : kItems)
        if (item.eid == eid) return &item;
    return nullptr;
}

const char* const kUnknownItem = "unknow item";

}  // namespace

std::string ItemModel::name() const {
    const ItemInfo* item = findItem(_eid);
    return item ? LocalizedString(item->nameKey, nullptr) : kUnknownItem;
}

std::string ItemModel::description() const {
    const ItemInfo* item = findItem(_eid);
    return item ? LocalizedString(item->descriptionKey, nullptr) : kUnknownItem;
}

int ItemModel::countPerProduct() const {
    // The value -1 means that no size was set, so a size of 0 counts as set and hides the table's
    // 6.
    if (_countPerProduct != -1) return _countPerProduct;
    const ItemInfo* item = findItem(_eid);
    return item ? item->packSize : 1;
}

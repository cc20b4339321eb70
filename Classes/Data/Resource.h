#pragma once
#include "ItemModel.h"
#include "UserElement.h"

// How many of one booster the player holds; the inventory stores all three together.
class Resource : public UserElement {
public:
    int count() const { return _count; }
    void setCount(int count) { _count = count; }
    ItemModel* itemModel() const { return dynamic_cast<ItemModel*>(model()); }

private:
    int _count = 0;
};

#pragma once
#include "ElementModel.h"

#include <string>

// A booster or a pack the player can hold or buy.
class ItemModel : public ElementModel {
public:
    std::string name() const;
    std::string description() const;
    // How many one purchase or prize gives.
    int countPerProduct() const;
    // Lets the wheel show a prize of another size.
    void setCountPerProduct(int count) { _countPerProduct = count; }

private:
    int _countPerProduct = -1;
};

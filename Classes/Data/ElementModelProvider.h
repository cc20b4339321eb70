#pragma once
#include "ElementModel.h"

class ElementModelProvider {
public:
    // A fresh model of the class for the kind, identity set and loaded. The caller
    // owns its one reference and releases it.
    static ElementModel* createElementMode(int eid, ElementType type);
};

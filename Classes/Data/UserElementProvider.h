#pragma once
#include "UserElement.h"

class UserElementProvider {
public:
    // A fresh record of the class for the kind, holding a fresh model; nothing is read
    // from the store until load(). The caller owns its one reference and releases it.
    static UserElement* createUserElement(int eid, ElementType type);
};

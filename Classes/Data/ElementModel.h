#pragma once
#include "ElementType.h"
#include "Ref.h"

// The static configuration of one element, identified by kind and eid. Set once.
class ElementModel : public fe::Ref {
public:
    ElementModel() = default;

    // Sets the identity and loads what the kind needs from the data files.
    virtual void setEid(int eid, ElementType type);
    virtual int eid() const { return _eid; }
    virtual ElementType type() const { return _type; }

protected:
    // Reads the model's data; the base kind has none.
    virtual ElementModel* onLoad() { return this; }

    int _eid = -1;
    ElementType _type = ElementTypeItem;
};

#pragma once
#include "ElementType.h"
#include "Ref.h"
#include "RefVector.h"
#include "UserElement.h"

// The player's records of one element kind, in the order they were added.
class UserInfo : public fe::Ref {
public:
    UserInfo() = default;

    // Sets the kind and loads the records; the kind is set once.
    virtual void setType(ElementType type);
    ElementType type() const { return _type; }
    virtual const fe::RefVector<UserElement>& elements() const { return _elements; }
    virtual void addElement(UserElement* element);
    virtual void removeElement(UserElement* element);
    // The first record with that eid, or nullptr.
    virtual UserElement* getElement(int eid) const;

protected:
    virtual void onLoad() {}

private:
    ElementType _type = static_cast<ElementType>(-1);
    fe::RefVector<UserElement> _elements;
};

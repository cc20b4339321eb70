/*
 * Keeps the records of one kind and searches them from the front. Setting the kind calls onLoad,
 * where a derived collection fills the list.
 */
#include "UserInfo.h"

#include "Log.h"

void UserInfo::setType(ElementType type) {
    FE_ASSERT(_type == -1, "UserInfo already has type!");
    _type = type;
    onLoad();
}

void UserInfo::addElement(UserElement* element) {
    if (element) _elements.pushBack(element);
}

void UserInfo::removeElement(UserElement* element) {
    _elements.eraseObject(element);
}

UserElement* UserInfo::getElement(int eid) const {
    for (const auto& element : _elements)
        if (element->eid() == eid) return element.get();
    return nullptr;
}

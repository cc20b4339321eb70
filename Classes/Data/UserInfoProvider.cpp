/*
 * Picks the collection class for a kind and loads it.
 */
#include "UserInfoProvider.h"

#include "LevelRecordInfo.h"
#include "ResourceInfo.h"

UserInfo* UserInfoProvider::createUserInfo(ElementType type) {
    UserInfo* info = nullptr;
    switch (type) {
        case ElementTypeItem:
            info = new ResourceInfo();
            break;
        case ElementTypeLevel:
            info = new LevelRecordInfo();
            break;
        default:
            info = new UserInfo();
            break;
    }
    // Loading waits until the object is complete, because a virtual onLoad called from the base
    // constructor would not reach the derived class.
    info->setType(type);
    return info;
}

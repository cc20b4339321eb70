/*
 * Finds a collection by kind and builds it when the search fails. The list holds the reference, so
 * the pointer handed out is borrowed from the player.
 */
#include "Player.h"

#include "UserInfoProvider.h"

UserInfo* Player::getUserInfo(ElementType type) {
    for (const auto& info : _infos)
        if (info->type() == type) return info.get();
    UserInfo* info = UserInfoProvider::createUserInfo(type);
    _infos.pushBack(info);
    info->release();
    return info;
}

LevelRecordInfo* Player::getLevelRecordInfo() {
    // The cast relies on UserInfoProvider building this class for the level kind.
    return static_cast<LevelRecordInfo*>(getUserInfo(ElementTypeLevel));
}

ResourceInfo* Player::getResourceInfo() {
    return static_cast<ResourceInfo*>(getUserInfo(ElementTypeItem));
}

#pragma once
#include "LevelRecordInfo.h"
#include "Ref.h"
#include "RefVector.h"
#include "ResourceInfo.h"
#include "UserInfo.h"

// Holds the player's record collections, at most one per element kind, each built and
// loaded on first request.
class Player : public fe::Ref {
public:
    Player() = default;

    UserInfo* getUserInfo(ElementType type);
    LevelRecordInfo* getLevelRecordInfo();
    ResourceInfo* getResourceInfo();

private:
    fe::RefVector<UserInfo> _infos;
};

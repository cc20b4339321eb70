#pragma once
#include "UserInfo.h"

class UserInfoProvider {
public:
    // A collection of the class for the kind, already loaded. The caller owns its one
    // reference and releases it.
    static UserInfo* createUserInfo(ElementType type);
};

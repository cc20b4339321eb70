#pragma once
#include "LevelRecord.h"
#include "UserInfo.h"

// One record per level of the level list, read from the store when loaded.
class LevelRecordInfo : public UserInfo {
public:
    LevelRecord* getLevelRecord(int level) const {
        return dynamic_cast<LevelRecord*>(getElement(level));
    }

protected:
    void onLoad() override;
};

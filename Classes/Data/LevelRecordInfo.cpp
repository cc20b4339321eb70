#include "LevelRecordInfo.h"

#include "GameDataHelper.h"
#include "UserElementProvider.h"

#include <cstdlib>

void LevelRecordInfo::onLoad() {
    for (const auto& [key, level] : GameDataHelper::defaultHelper()->getLevelListDictionary()) {
        UserElement* record =
            UserElementProvider::createUserElement(std::atoi(key.c_str()), ElementTypeLevel);
        record->load();
        addElement(record);
        record->release();
    }
}

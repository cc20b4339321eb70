/*
 * Creates a record for each key of the level list, reads its stored result and hands it to the
 * collection.
 */
#include "LevelRecordInfo.h"

#include "GameDataHelper.h"
#include "LeadingInteger.h"
#include "UserElementProvider.h"

void LevelRecordInfo::onLoad() {
    for (const auto& [key, level] : GameDataHelper::defaultHelper()->getLevelListDictionary()) {
        UserElement* record =
            UserElementProvider::createUserElement(fe::leadingInteger(key), ElementTypeLevel);
        record->load();
        addElement(record);
        // The collection keeps its own reference, so the creator's is given back.
        record->release();
    }
}

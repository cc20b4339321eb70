#pragma once
#include "Value.h"

#include <string>

// Loads the game's property-list data files. The level list is read once and kept;
// map files and the decoration list are read from storage on every request.
class GameDataHelper {
public:
    static GameDataHelper* defaultHelper();

    // Empty, with a log line, when the file is missing or is not of that shape.
    fe::ValueMap getDictionaryFromPath(const std::string& path);
    fe::ValueVector getArrayFromPath(const std::string& path);

    // The same dictionary on every call once it has been read; a missing list is
    // tried again on the next call.
    const fe::ValueMap& getLevelListDictionary();
    fe::ValueMap getMapConfigDictionary(int mapId);
    fe::ValueVector getGarnishesDictionary();

    // Forgets the kept level list (tests that swap data files).
    void purgeLevelList();

private:
    GameDataHelper() = default;

    fe::ValueMap _levelList;
    bool _levelListLoaded = false;
};

// Readers of one value of a data dictionary. A missing key, or a value of another kind,
// reads as 0, false or empty; an integer beyond int stops at its ends.
int IntValue(const fe::Value& value);
int IntValueForKey(const fe::ValueMap& dict, const std::string& key);
float floatValueForKey(const fe::ValueMap& dict, const std::string& key);
bool BoolValueForKey(const fe::ValueMap& dict, const std::string& key);
const std::string& StringValueForKey(const fe::ValueMap& dict, const std::string& key);
const fe::Value& ObjectValueForKey(const fe::ValueMap& dict, const std::string& key);
const fe::ValueVector& ArrayValueForKey(const fe::ValueMap& dict, const std::string& key);
const fe::ValueMap& DictionaryValueForKey(const fe::ValueMap& dict, const std::string& key);

/*
 * Loads the game's property lists and reads typed values out of their dictionaries. The level list
 * is kept after its first successful load, while map configurations and garnishes are read from
 * file on each call. The free functions all look up through ObjectValueForKey(), so a missing key
 * is treated as an empty value in one place.
 */
#include "GameDataHelper.h"

#include "FileUtils.h"
#include "LeadingInteger.h"
#include "Log.h"

#include <cstdio>

namespace {
// Shared by all failed lookups, which return a reference and so need an object that outlives the
// call.
const fe::Value kNoValue;
const char* const kLevelListFile = "level_list.plist";
}  // namespace

GameDataHelper* GameDataHelper::defaultHelper() {
    static GameDataHelper helper;
    return &helper;
}

fe::ValueMap GameDataHelper::getDictionaryFromPath(const std::string& path) {
    return fe::FileUtils::getInstance()->getValueMapFromFile(path);
}

fe::ValueVector GameDataHelper::getArrayFromPath(const std::string& path) {
    return fe::FileUtils::getInstance()->getValueVectorFromFile(path);
}

const fe::ValueMap& GameDataHelper::getLevelListDictionary() {
    fe::log("GameDataHelper::getLevelListDictionary");
    if (!_levelListLoaded) {
        _levelList = getDictionaryFromPath(kLevelListFile);
        // An empty result is not taken as loaded, so the next call tries the file again.
        _levelListLoaded = !_levelList.empty();
        if (!_levelListLoaded)
            fe::log("GameDataHelper: the level list %s is empty", kLevelListFile);
    }
    return _levelList;
}

// The map is emptied in place: a reference from getLevelListDictionary() stays valid but shows no
// entries until the next load.
void GameDataHelper::purgeLevelList() {
    _levelList.clear();
    _levelListLoaded = false;
}

fe::ValueMap GameDataHelper::getMapConfigDictionary(int mapId) {
    fe::log("GameDataHelper::getMapConfigDictionary %d", mapId);
    char path[64];
    // The longest int has 11 characters, so the path always fits the 64 bytes.
    std::snprintf(path, sizeof path, "levels/level_%d.plist", mapId);
    return getDictionaryFromPath(path);
}

fe::ValueVector GameDataHelper::getGarnishesDictionary() {
    fe::log("GameDataHelper::getGarnishesDictionary");
    return getArrayFromPath("garnish.plist");
}

// The result points into dict, so dict must outlive it; do not pass a temporary and keep the
// reference.
const fe::Value& ObjectValueForKey(const fe::ValueMap& dict, const std::string& key) {
    auto it = dict.find(key);
    return it == dict.end() ? kNoValue : it->second;
}

// Goes through the value's text, so a number stored as a string is read the same way as one stored
// as a number.
int IntValue(const fe::Value& value) {
    return fe::leadingInteger(value.asString());
}

int IntValueForKey(const fe::ValueMap& dict, const std::string& key) {
    return IntValue(ObjectValueForKey(dict, key));
}

float floatValueForKey(const fe::ValueMap& dict, const std::string& key) {
    return ObjectValueForKey(dict, key).asFloat();
}

bool BoolValueForKey(const fe::ValueMap& dict, const std::string& key) {
    return ObjectValueForKey(dict, key).asBool();
}

const std::string& StringValueForKey(const fe::ValueMap& dict, const std::string& key) {
    return ObjectValueForKey(dict, key).asString();
}

const fe::ValueVector& ArrayValueForKey(const fe::ValueMap& dict, const std::string& key) {
    return ObjectValueForKey(dict, key).asValueVector();
}

const fe::ValueMap& DictionaryValueForKey(const fe::ValueMap& dict, const std::string& key) {
    return ObjectValueForKey(dict, key).asValueMap();
}

/*
 * Forwards string-keyed reads and writes to the shared settings store; a read hands the caller's
 * default along, and a write pairs its set with a flush, so a run of writes costs one flush
 * apiece.
 */
#include "FileHelper.h"

#include "UserDefault.h"

int FileHelper::getIntValue(const std::string& key, int defaultValue) {
    return fe::UserDefault::getInstance().getIntegerForKey(key, defaultValue);
}

void FileHelper::setIntValue(const std::string& key, int value) {
    auto& store = fe::UserDefault::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

std::string FileHelper::getStringValue(const std::string& key, const std::string& defaultValue) {
    return fe::UserDefault::getInstance().getStringForKey(key, defaultValue);
}

void FileHelper::setStringValue(const std::string& key, const std::string& value) {
    auto& store = fe::UserDefault::getInstance();
    store.setStringForKey(key, value);
    store.flush();
}

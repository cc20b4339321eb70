#pragma once
#include <string>

// Keyed access to the settings store for computed keys; every setter flushes at once,
// so a record is on storage as soon as it is written.
class FileHelper {
public:
    static int getIntValue(const std::string& key, int defaultValue);
    static void setIntValue(const std::string& key, int value);
    static std::string getStringValue(const std::string& key, const std::string& defaultValue = "");
    static void setStringValue(const std::string& key, const std::string& value);
};

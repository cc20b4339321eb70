#pragma once
#include "Value.h"

#include <map>
#include <string>
#include <vector>

namespace fe {

// Finds and reads the game's data files. A relative name is looked up under each search
// path in order (search paths themselves are relative to the resource root unless
// absolute), then directly under the resource root, then as given (relative to the
// working folder); the first existing file wins. Absolute names are used as given.
// Found paths are cached until the search paths or the root change.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder relative search paths hang from; "" (the default) is the working folder.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of the first existing file for name, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole-file reads through the search paths; empty when the file is missing.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    // Property lists; an empty container (and one log line) when missing or broken.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;

    // Writes text to path (creating missing folders); false, logged, when it cannot.
    bool writeStringToFile(const std::string& text, const std::string& path);

    // Where the game may write; always ends in '/'. Defaults to the working folder.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    void purgeCachedEntries();

private:
    FileUtils() = default;
    std::string resolve(const std::string& dir) const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable std::map<std::string, std::string> _fullPathCache;
};

}  // namespace fe

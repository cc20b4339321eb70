#pragma once
#include <set>
#include <string>

namespace fe {

// Finds sound files through the search paths and says once per file when one is
// missing, so a broken sound costs one log line however often the game asks for it.
class SoundFile {
public:
    // The full path, or "" when the file is missing (logged the first time, with `kind`
    // naming what it was wanted for: "music", "sound").
    std::string find(const std::string& path, const char* kind);
    // Whether a path was found missing or could not be decoded before.
    bool failedBefore(const std::string& path) const { return _failed.count(path) != 0; }
    // Remembers a path that could not be used, so it is not tried and logged again.
    void markFailed(const std::string& path) { _failed.insert(path); }

private:
    std::set<std::string> _failed;
};

}  // namespace fe

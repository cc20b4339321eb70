#pragma once
#include <string>

namespace fe {

// The per-user folder where the game keeps its files (settings store, analytics record,
// settings override): the platform's preference folder unless `--data-dir` named one.
class DataDirectory {
public:
    // Ends with '/'. Created on first use; "./" when no folder can be had.
    static std::string path();
    // A file inside it.
    static std::string file(const std::string& name) { return path() + name; }
    // Empty goes back to the platform folder.
    static void set(const std::string& folder);
};

}  // namespace fe

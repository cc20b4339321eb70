#pragma once
#include <cstdint>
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
    // A record that only grows is kept to about `limit` bytes: once the file is past it,
    // it becomes NAME.1 (replacing the older one) and the next line starts a new file.
    static void rotate(const std::string& name, uintmax_t limit);
};

}  // namespace fe

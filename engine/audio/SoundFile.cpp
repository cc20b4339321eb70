/*
 * Turns a requested path into a file that exists on disk, and remembers failures so that repeated
 * requests skip both the search and the log.
 */
#include "SoundFile.h"

#include "FileUtils.h"
#include "Log.h"

#include <filesystem>

namespace fe {

std::string SoundFile::find(const std::string& path, const char* kind) {
    if (failedBefore(path)) return {};
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // When the search paths have no match, the path is tried as given.
    if (full.empty()) full = path;
    // With an error code, is_regular_file() returns false on a file system error where it would
    // otherwise throw.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        log("Audio: %s file '%s' not found", kind, path.c_str());
        markFailed(path);
        return {};
    }
    return full;
}

}  // namespace fe

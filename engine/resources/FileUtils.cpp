/*
 * Finds files by name through an ordered list of directories and reads or writes them whole. Reads
 * by name go through fullPathForFilename, which remembers each path it finds; whatever may change
 * the outcome of a search (a new root, new search paths, a written file) clears that memory.
 * Writing takes its path as given and does not search.
 */
#include "FileUtils.h"

#include "Log.h"
#include "PlistReader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fe {

namespace fs = std::filesystem;

namespace {
// The error code overload keeps a missing or unreachable path from throwing; it counts as not a
// file.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// An empty string stays empty, since adding a slash would turn a relative path into the filesystem
// root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    _resourceRoot = dir;
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path) {
    _searchPaths.push_back(path);
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() {
    _fullPathCache.clear();
}

// Relative directories hang off the resource root: with root "res", "img" becomes "res/img/",
// while "/data" becomes "/data/".
std::string FileUtils::resolve(const std::string& dir) const {
    if (!dir.empty() && dir.front() == '/') return withSlash(dir);
    return withSlash(withSlash(_resourceRoot) + dir);
}

// Tries the search paths in order, then the resource root, then the name relative to the working
// directory; the first regular file wins. Absolute names skip both search and cache. An empty
// result means not found, and is not cached, so a file created later is still picked up.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    auto cached = _fullPathCache.find(name);
    if (cached != _fullPathCache.end()) {
        // The file may have been removed since it was cached; a stale entry is dropped and the
        // search runs again.
        if (isRegularFile(cached->second)) return cached->second;
        _fullPathCache.erase(cached);
    }
    std::vector<std::string> candidates;
    for (const auto& dir : _searchPaths) candidates.push_back(resolve(dir) + name);
    candidates.push_back(withSlash(_resourceRoot) + name);
    candidates.push_back(name);
    for (const auto& c : candidates) {
        if (isRegularFile(c)) {
            _fullPathCache[name] = c;
            return c;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// A missing file and an empty one both give an empty vector; isFileExist tells them apart.
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // Read in blocks: a character at a time made loading the level maps and atlases slow.
    std::vector<unsigned char> data;
    char block[16384];
    // The last, short read sets the fail state yet still delivers bytes, hence the gcount test. A
    // 20000-byte file gives 16384, then 3616, and the break ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        data.insert(data.end(), block, block + in.gcount());
        if (!in) break;
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    return PlistReader::readDictionary(name);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    return PlistReader::readArray(name);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    std::error_code ec;
    fs::path target(path);
    // The error code is not examined: if the directory could not be made, opening the file fails
    // and is reported below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        log("FileUtils: cannot write %s", path.c_str());
        return false;
    }
    out.close();
    // The new file may now come earlier in the search order than a path already cached for the
    // same name.
    purgeCachedEntries();
    return true;
}

std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty()) return _writablePath;
    std::error_code ec;
    auto cwd = fs::current_path(ec);
    return ec ? std::string("./") : withSlash(cwd.string());
}

// Setting an empty string brings back the default, the current directory.
void FileUtils::setWritablePath(const std::string& dir) {
    _writablePath = withSlash(dir);
}

}  // namespace fe

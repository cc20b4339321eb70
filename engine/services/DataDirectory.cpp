/*
 * Settles the one folder used for the game's files and makes sure it exists each time path() is
 * called. The choice is shared by the whole process, and a later set() does not alter paths
 * already handed out.
 */
#include "DataDirectory.h"

#include "Log.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace fe {

namespace {
std::string& chosen() {
    static std::string folder;
    return folder;
}

std::string platformFolder() {
    char* pref = SDL_GetPrefPath("veltrano", "fondelia");
    if (!pref) {
        log("DataDirectory: no per-user folder (%s); using the working folder", SDL_GetError());
        return "./";
    }
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}
}  // namespace

std::string DataDirectory::path() {
    std::string& folder = chosen();
    // Stored through the reference, so the platform is asked again only after set() empties the
    // choice.
    if (folder.empty()) folder = platformFolder();
    if (folder.back() != '/') folder += '/';
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Every file of the game asks for the folder; one line says it cannot be had.
    static std::string reported;
    if (ec && reported != folder) {
        log("DataDirectory: cannot create %s: %s", folder.c_str(), ec.message().c_str());
        reported = folder;
    }
    // Once the folder works again, a later failure deserves a new line.
    if (!ec && reported == folder) reported.clear();
    return folder;
}

void DataDirectory::set(const std::string& folder) {
    chosen() = folder;
}

void DataDirectory::rotate(const std::string& name, uintmax_t limit) {
    const std::string path = file(name);
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file sets ec and needs no rotation; a file of exactly the limit stays.
    if (ec || size <= limit) return;
    std::filesystem::rename(path, path + ".1", ec);
    if (ec) log("DataDirectory: cannot set %s aside: %s", path.c_str(), ec.message().c_str());
}

}  // namespace fe

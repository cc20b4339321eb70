/*
 * Builds an ordered list of candidate folders, first from the program's location and then from the
 * working folder, and returns the first one in which holdsGameData finds the level list.
 */
#include "ResourceLocator.h"

#include "Log.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace fe {

namespace fs = std::filesystem;

bool ResourceLocator::holdsGameData(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / "res" / "level_list.plist", ec);
}

std::string ResourceLocator::programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string folder = base;
    // SDL hands this string over to the caller, so it is copied and then freed.
    SDL_free(base);
    return folder;
}

std::string ResourceLocator::find() {
    std::vector<fs::path> candidates;
    if (std::string program = programFolder(); !program.empty()) {
        // The trailing separator is all that parent_path strips here: "/opt/bin/" gives
        // "/opt/bin", the program's own folder.
        const fs::path here = fs::path(program).parent_path();
        fs::path folder = here;
        for (int up = 0; up <= 3; ++up) {
            candidates.push_back(folder / "Resources");
            // A root folder is its own parent; stopping there avoids repeated candidates.
            if (folder == folder.parent_path()) break;
            folder = folder.parent_path();
        }
        candidates.push_back(here.parent_path() / "share" / "fondelia" / "Resources");
    }
    candidates.push_back("Resources");
    candidates.push_back(".");
    for (const fs::path& c : candidates)
        if (holdsGameData(c.string())) {
            std::error_code ec;
            fs::path absolute = fs::absolute(c, ec);
            return (ec ? c : absolute).lexically_normal().string();
        }
    log("Resources: no game data beside the program nor in the working folder; "
        "--resources DIR names the folder");
    return "";
}

}  // namespace fe

#pragma once
#include <string>

namespace fe {

// Finds the game's data folder when the command line names none, so the program runs
// from its build tree, from an installed copy and from the repository alike.
class ResourceLocator {
public:
    // The folder that holds the data ("res/level_list.plist" inside), looked for in this
    // order: "Resources" beside the program or up to three folders above it (a build
    // tree inside the repository), "share/fondelia/Resources" under the install prefix
    // (the program in PREFIX/bin), then "Resources" in the working folder and the
    // working folder itself. "" (logged) when none holds it.
    static std::string find();
    // Whether the folder holds the game's data.
    static bool holdsGameData(const std::string& folder);
    // The folder of the running program, ending in '/'; "" when the platform cannot say.
    static std::string programFolder();
};

}  // namespace fe

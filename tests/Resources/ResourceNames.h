#pragma once
// The resource names the game's code and data ask for, gathered at test time so that a
// name added by any screen is checked the moment it is written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fe::test {

// One name as written in a string literal, and where it was written ("Classes/x.cpp:12").
struct CodeName {
    std::string name;
    std::string where;
};

// Every string literal under the folders (.cpp and .h, comments skipped) that names a
// picture, property list, sound or shipped font. Literals that are only an extension
// (".png") and absolute paths are left out; fonts count only under "fonts/".
std::vector<CodeName> scanCodeNames(const std::filesystem::path& sourceRoot,
                                    const std::vector<std::string>& folders);

// The string literals of one C++ source, comments skipped (exposed for its own test).
std::vector<std::pair<std::string, int>> stringLiterals(const std::string& source);

// True when the name holds a printf number conversion (%d, %02d).
bool isFormatted(const std::string& name);

// The numbers the game formats a name with, or none when the range is not known.
std::optional<std::vector<int>> formattedRange(const std::string& name);

// The name with its one number conversion filled in by n ("block_%02d.png", 7 →
// "block_07.png").
std::string formatName(const std::string& name, int n);

// Every name of the pattern over its range; the pattern itself when it is not formatted.
std::vector<std::string> expandNames(const std::string& pattern);

// The sprite-frame atlases under the resource folder, as paths relative to it.
std::vector<std::string> atlasFiles(const std::filesystem::path& resources);

// Files under the resource folder with one of the extensions, relative to it.
std::vector<std::string> filesWithExtension(const std::filesystem::path& resources,
                                            const std::vector<std::string>& extensions);

}  // namespace fe::test

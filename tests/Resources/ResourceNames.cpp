/*
 * Finds the resource names written in C++ sources and lists the files that can be held against
 * them. scanCodeNames() runs each source file through stringLiterals() and keeps the literals
 * shaped like resource paths, with the place they came from. expandNames() turns a numbered
 * pattern into real names by way of the table in ranges(). On the resource side, atlasFiles()
 * narrows the list from filesWithExtension() to sprite atlases.
 */
#include "ResourceNames.h"

#include "PlistReader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace fe::test {

namespace {

// Both ends are included: from(1, 3) gives 1, 2, 3. `last` must not be less than `first`.
std::vector<int> from(int first, int last) {
    std::vector<int> v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// The numbers each formatted name is used with, as the screens that format them count:
// gem colours, combo steps, animation frames, box types, pages, stars, item ids and the
// pack counts a booster box or a wheel prize shows.
const std::map<std::string, std::vector<int>>& ranges() {
    // The keys must match the literals in the sources character for character, since
    // formattedRange() looks them up as they stand. A new numbered name needs a row here, or it
    // expands to nothing.
    static const std::map<std::string, std::vector<int>> table = {
        {"block_%02d.png", from(1, 12)},
        {"particle/gem_crush_%d.plist", from(1, 12)},
        {"game-comb-%d.png", from(1, 9)},
        {"audio/gem_dispel_%d.mp3", from(1, 9)},
        {"game-disappear-%d.png", from(1, 17)},
        {"launch-unlock-%d.png", from(0, 9)},
        {"tools-artilery-fire-%d.png", from(1, 10)},
        {"tools-gemborder-appear-%d.png", from(1, 8)},
        {"launch/launch-level-box-l%d.png", from(1, 7)},
        {"launch/launch-level-box-o%d.png", from(1, 7)},
        {"launch/background/launch-bg-%02d.png", from(1, 6)},
        {"help-%d.png", from(1, 3)},
        {"launch-level-star%d.png", from(1, 3)},
        {"popup-star-%d.png", from(1, 3)},
        {"popup-star-h-%d.png", from(1, 3)},
        {"score-target%d-highlight.png", from(1, 3)},
        {"score-target%d-normal.png", from(1, 3)},
        {"item-icon-%d.png", {1, 2, 3, 11}},
        {"item-bigicon-%d.png", {1, 2, 3, 11}},
        {"item-popup-num%d.png", {1, 2, 6}},
    };
    return table;
}

const std::regex& resourceLiteral() {
    // The percent sign is allowed so that patterns such as block_%02d.png pass as well as plain
    // names. At least one character must precede the extension, so a bare ".png" does not match.
    static const std::regex re(R"(^[A-Za-z0-9_%+ ./-]+\.(png|plist|pvr|mp3|wav|ttf|otf)$)");
    return re;
}

}  // namespace

// A single pass that steps over comments and character literals, so that a quote inside them
// doesn't open a string. Each literal is paired with the line on which it starts, and adjacent
// literals are returned separately, not joined.
std::vector<std::pair<std::string, int>> stringLiterals(const std::string& s) {
    std::vector<std::pair<std::string, int>> out;
    int line = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            // Steps back so that the loop's own increment lands on the newline, which then gets
            // counted.
            --i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            // A comment without an end swallows the rest of the text.
            size_t end = s.find("*/", i + 2);
            end = end == std::string::npos ? s.size() : end + 2;
            line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
            i = end - 1;
        } else if (c == '\'') {
            // A character literal, possibly '"' or '\''.
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
        } else if (c == '"' && i > 0 && s[i - 1] == 'R') {
            // The closing mark depends on the delimiter between the quote and the bracket:
            // R"x(a)x" ends at )x" and yields a. Without an opening or closing mark the scan stops
            // and returns what it has.
            size_t open = s.find('(', i);
            if (open == std::string::npos) break;
            std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
            size_t end = s.find(close, open);
            if (end == std::string::npos) break;
            out.emplace_back(s.substr(open + 1, end - open - 1), line);
            // Added after the literal is stored, so a raw string over several lines is reported at
            // its first line.
            line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
            i = end + close.size() - 1;
        } else if (c == '"') {
            std::string text;
            for (++i; i < s.size() && s[i] != '"' && s[i] != '\n'; ++i) {
                // Drops the backslash and keeps the character after it, so an escaped quote
                // doesn't end the literal. Escapes are not decoded: \n becomes the letter n.
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                text += s[i];
            }
            out.emplace_back(text, line);
        }
    }
    return out;
}

// A folder that doesn't exist is skipped. A name used in several places appears once for each,
// with its path relative to the source root and its line.
std::vector<CodeName> scanCodeNames(const fs::path& sourceRoot,
                                    const std::vector<std::string>& folders) {
    std::vector<CodeName> names;
    for (const auto& folder : folders) {
        if (!fs::is_directory(sourceRoot / folder)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(sourceRoot / folder)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
        }
        // Directory iteration has no fixed order; sorting keeps the result the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string where = fs::relative(file, sourceRoot).string();
            for (auto& [literal, line] : stringLiterals(text.str())) {
                if (!std::regex_match(literal, resourceLiteral())) continue;
                // Drops relative and absolute paths. Reading the first character is in bounds
                // because the pattern above never matches an empty string.
                if (literal[0] == '.' || literal[0] == '/') continue;
                const bool font = literal.ends_with(".ttf") || literal.ends_with(".otf");
                // A font file name counts only with its fonts/ folder in front.
                if (font && !literal.starts_with("fonts/")) continue;
                names.push_back({literal, where + ":" + std::to_string(line)});
            }
        }
    }
    return names;
}

bool isFormatted(const std::string& name) {
    // Matches %d, %2d and %02d, but not %s or %i.
    static const std::regex conversion("%0?[0-9]*d");
    return std::regex_search(name, conversion);
}

// An empty optional means that the table has no row for the pattern.
std::optional<std::vector<int>> formattedRange(const std::string& name) {
    auto it = ranges().find(name);
    if (it == ranges().end()) return std::nullopt;
    return it->second;
}

// The name itself serves as the format string, so it must hold exactly one int conversion:
// block_%02d.png with 3 gives block_03.png. The 16 spare bytes hold the longest int, 11
// characters, and the terminator; snprintf cuts off anything longer.
std::string formatName(const std::string& name, int n) {
    std::vector<char> buf(name.size() + 16);
    std::snprintf(buf.data(), buf.size(), name.c_str(), n);
    return buf.data();
}

// A plain name comes back as the only entry. A numbered pattern missing from the table gives an
// empty list, not the pattern itself.
std::vector<std::string> expandNames(const std::string& pattern) {
    if (!isFormatted(pattern)) return {pattern};
    std::vector<std::string> out;
    for (int n : formattedRange(pattern).value_or(std::vector<int>{}))
        out.push_back(formatName(pattern, n));
    return out;
}

// Extensions are given with their dot and compared by exact case. Paths come back relative to the
// resource folder, with forward slashes on every platform, and sorted.
std::vector<std::string> filesWithExtension(const fs::path& resources,
                                            const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(resources)) {
        if (!e.is_regular_file()) continue;
        const auto ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            out.push_back(fs::relative(e.path(), resources).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> atlasFiles(const fs::path& resources) {
    std::vector<std::string> out;
    for (const auto& rel : filesWithExtension(resources, {".plist"})) {
        // Only atlases have a "frames" dictionary at the top; level, decoration and
        // particle files do not. Read quietly: the loaders' own tests check broken files.
        std::ifstream in(resources / rel, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("<key>frames</key>") == std::string::npos) continue;
        Value root = PlistReader::parse(text.str(), rel);
        // The text search also hits a "frames" key deeper in the file, so the parsed root has to
        // confirm that it is at the top.
        if (root.getType() == Value::Type::Map && root.asValueMap().count("frames"))
            out.push_back(rel);
    }
    return out;
}

}  // namespace fe::test

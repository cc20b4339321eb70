#pragma once
#include "ScriptCommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fe {

struct ScriptParseResult {
    bool ok = true;
    std::vector<ScriptCommand> commands;
    int errorLine = 0;    // 1-based; 0 when ok
    std::string message;  // "line 3: unknown command 'jump'"
    // What a recording starts with, so it replays as it was played: "seed N",
    // "start-time EPOCH" and "window W H" (the window's shape, which sets the design
    // height) may stand before the first command, never after it.
    std::optional<uint64_t> seed;
    std::optional<double> startTime;
    std::optional<std::pair<int, int>> window;
};

// Reads a runner script: one command a line; '#' starts a comment, to the line's end,
// and blank lines are ignored. Parsing stops at the first bad line and names it.
class ScriptParser {
public:
    static ScriptParseResult parse(const std::string& text);
    // Reads the file; an unreadable file is an error on line 0.
    static ScriptParseResult parseFile(const std::string& path);
    // Screenshot and dump names become file names inside a chosen folder, so they may
    // hold only letters, digits, '-', '_' and '.', and may not start with '.'.
    static bool isSafeName(const std::string& name);
};

}  // namespace fe

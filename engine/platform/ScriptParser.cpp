#include "ScriptParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fe {
namespace {

// Waits and drags run frame by frame, so a day of virtual time is already hours of
// work; far larger numbers would never finish (and 1e30 - 1 is still 1e30).
constexpr double kLongestRun = 86400;
// The wall clock only moves forward; about a century covers any lives or daily-wheel test
// while keeping the clock's seconds inside a 64-bit count.
constexpr double kLongestClockStep = 3e9;

struct Syntax {
    const char* word;
    ScriptOp op;
    int numbers;     // how many numeric arguments follow
    bool named;      // one name argument follows instead
    double longest;  // > 0: the last number is a time in 0..longest seconds
};

constexpr Syntax kSyntax[] = {
    {"wait", ScriptOp::Wait, 1, false, kLongestRun},
    {"tap", ScriptOp::Tap, 2, false, 0},
    {"press", ScriptOp::Press, 2, false, 0},
    {"move", ScriptOp::Move, 2, false, 0},
    {"release", ScriptOp::Release, 2, false, 0},
    {"drag", ScriptOp::Drag, 5, false, kLongestRun},
    {"advance-clock", ScriptOp::AdvanceClock, 1, false, kLongestClockStep},
    {"background", ScriptOp::Background, 0, false, 0},
    {"foreground", ScriptOp::Foreground, 0, false, 0},
    {"screenshot", ScriptOp::Screenshot, 0, true, 0},
    {"dump", ScriptOp::Dump, 0, true, 0},
    {"quit", ScriptOp::Quit, 0, false, 0},
};

bool parseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "#" starts a comment anywhere on a line; no command's word or name holds one.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Fills cmd from the words of one line; returns the reason when the line is bad.
std::string parseLine(const std::vector<std::string>& words, ScriptCommand& cmd) {
    const std::string& word = words[0];
    if (word == "key") {
        if (words.size() != 2 || words[1] != "back") return "expected 'key back'";
        cmd.op = ScriptOp::KeyBack;
        return {};
    }
    for (const Syntax& s : kSyntax) {
        if (word != s.word) continue;
        cmd.op = s.op;
        size_t want = 1 + s.numbers + (s.named ? 1 : 0);
        if (words.size() != want) {
            return "'" + word + "' takes " + std::to_string(want - 1) + " argument" +
                   (want == 2 ? "" : "s") + ", got " + std::to_string(words.size() - 1);
        }
        for (int i = 0; i < s.numbers; ++i) {
            if (!parseNumber(words[1 + i], cmd.args[i])) return "bad number '" + words[1 + i] + "'";
        }
        if (s.longest > 0) {
            double seconds = cmd.args[s.numbers - 1];
            if (seconds < 0) return "a duration may not be negative";
            if (seconds > s.longest) {
                char limit[32];
                std::snprintf(limit, sizeof limit, "%.0f", s.longest);
                return "'" + word + "' lasts at most " + limit + " seconds";
            }
        }
        if (s.named) {
            cmd.name = words[1];
            if (!ScriptParser::isSafeName(cmd.name)) return "bad name '" + cmd.name + "'";
        }
        return {};
    }
    return "unknown command '" + word + "'";
}

}  // namespace

bool ScriptParser::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

ScriptParseResult ScriptParser::parse(const std::string& text) {
    ScriptParseResult result;
    // Editors on Windows start a UTF-8 file with a byte-order mark; it is not part of
    // the first command.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        auto words = splitWords(line);
        if (words.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        for (const std::string& w : words) cmd.text += (cmd.text.empty() ? "" : " ") + w;
        std::string reason = parseLine(words, cmd);
        if (!reason.empty()) {
            result.ok = false;
            result.errorLine = lineNo;
            result.message = "line " + std::to_string(lineNo) + ": " + reason;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(cmd);
    }
    return result;
}

ScriptParseResult ScriptParser::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // A folder opens like a file and reads as nothing: it would run as an empty script.
    if (!in || !std::filesystem::is_regular_file(path, ec)) {
        ScriptParseResult result;
        result.ok = false;
        result.message = "cannot read script '" + path + "'";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace fe

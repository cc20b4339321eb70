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

// The same bounds as the command line's --window and --start-time.
constexpr int kSmallestWindow = 64, kLargestWindow = 8192;
constexpr double kLatestStartTime = 253402300799.0;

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
    {"hint", ScriptOp::Hint, 0, false, 0},
    {"quit", ScriptOp::Quit, 0, false, 0},
    {"resize", ScriptOp::Resize, 2, false, 0},
    {"fullscreen", ScriptOp::Fullscreen, 0, false, 0},
    {"minimise", ScriptOp::Minimise, 0, false, 0},
    {"restore", ScriptOp::Restore, 0, false, 0},
    {"wheel", ScriptOp::Wheel, 3, false, 0},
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
        if (s.op == ScriptOp::Resize &&
            (cmd.args[0] < kSmallestWindow || cmd.args[1] < kSmallestWindow ||
             cmd.args[0] > kLargestWindow || cmd.args[1] > kLargestWindow))
            return "a window is 64 to 8192 points a side";
        if (s.named) {
            cmd.name = words[1];
            if (!ScriptParser::isSafeName(cmd.name)) return "bad name '" + cmd.name + "'";
        }
        return {};
    }
    return "unknown command '" + word + "'";
}

bool isHeaderWord(const std::string& word) {
    return word == "seed" || word == "start-time" || word == "window";
}

// Reads one of the lines a recording starts with into the result.
std::string parseHeader(const std::vector<std::string>& words, ScriptParseResult& result) {
    const std::string& word = words[0];
    const size_t want = word == "window" ? 3 : 2;
    if (words.size() != want)
        return "'" + word + "' takes " + std::to_string(want - 1) + " argument" +
               (want == 2 ? "" : "s") + ", got " + std::to_string(words.size() - 1);
    if (word == "seed") {
        uint64_t seed = 0;
        const std::string& v = words[1];
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        if (ec != std::errc() || ptr != v.data() + v.size()) return "bad seed '" + v + "'";
        result.seed = seed;
    } else if (word == "start-time") {
        double t = 0;
        if (!parseNumber(words[1], t) || t < 0 || t > kLatestStartTime)
            return "bad epoch time '" + words[1] + "'";
        result.startTime = t;
    } else {
        double w = 0, h = 0;
        // The range comes first: a number past int's range has no int to compare with.
        if (!parseNumber(words[1], w) || !parseNumber(words[2], h) || w < kSmallestWindow ||
            h < kSmallestWindow || w > kLargestWindow || h > kLargestWindow || w != int(w) ||
            h != int(h))
            return "bad window size '" + words[1] + " " + words[2] + "'";
        result.window = std::make_pair(int(w), int(h));
    }
    return {};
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
        std::string reason;
        if (isHeaderWord(words[0])) {
            // Once the play has begun these would change nothing: they are refused there.
            reason = result.commands.empty()
                         ? parseHeader(words, result)
                         : "'" + words[0] + "' belongs before the first command";
        } else {
            reason = parseLine(words, cmd);
        }
        if (!reason.empty()) {
            result.ok = false;
            result.errorLine = lineNo;
            result.message = "line " + std::to_string(lineNo) + ": " + reason;
            result.commands.clear();
            return result;
        }
        if (!isHeaderWord(words[0])) result.commands.push_back(cmd);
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

/*
 * Checks the reading of play scripts, from text or from a file, into a list of commands with their
 * arguments and line numbers. Each test parses one text and inspects the result: `ok`, the
 * commands, and on failure the line and message. Head lines such as seed, start-time and window
 * fill fields of the result and are not commands, so they must come before the first one. A failed
 * parse leaves the command list empty, so a script is taken whole or not at all.
 */
#include "ScriptParser.h"

#include <gtest/gtest.h>

namespace {

using fe::ScriptOp;
using fe::ScriptParser;

TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndLine) {
    auto r = ScriptParser::parse(
        "# a comment\n"
        "wait 0.5\n"
        "\n"
        "tap 320 400\n"
        "press 1 2\nmove 3 4\nrelease 5 6\n"
        "drag 10 20 30 40 0.25\n"
        "key back\n"
        "advance-clock 1500\n"
        "background\nforeground\n"
        "screenshot map-1\n"
        "dump scene_tree.v2\n"
        "quit\n");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.commands.size(), 13u);
    EXPECT_EQ(r.commands[0].op, ScriptOp::Wait);
    EXPECT_EQ(r.commands[0].line, 2);
    EXPECT_FLOAT_EQ(r.commands[0].args[0], 0.5f);
    EXPECT_EQ(r.commands[1].op, ScriptOp::Tap);
    EXPECT_EQ(r.commands[1].line, 4);
    EXPECT_FLOAT_EQ(r.commands[1].args[1], 400);
    const auto& drag = r.commands[5];
    EXPECT_EQ(drag.op, ScriptOp::Drag);
    // Drag keeps its five numbers in the order written: from x and y, to x and y, then the
    // duration.
    EXPECT_FLOAT_EQ(drag.args[3], 40);
    EXPECT_FLOAT_EQ(drag.args[4], 0.25f);
    EXPECT_EQ(r.commands[6].op, ScriptOp::KeyBack);
    EXPECT_EQ(r.commands[7].op, ScriptOp::AdvanceClock);
    EXPECT_EQ(r.commands[10].name, "map-1");
    EXPECT_EQ(r.commands[11].op, ScriptOp::Dump);
    EXPECT_EQ(r.commands[12].op, ScriptOp::Quit);
}

TEST(ScriptParser, BadLinesStopWithTheLineNumberAndTheReason) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // "1e999" overflows a double and is reported as a bad number, not as infinity. In "wait # 1"
    // the comment is cut off before arguments are counted, hence "got 0". Names for screenshot and
    // dump may contain dots, as "scene_tree.v2" above does, but may not start with one or hold a
    // path.
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "line 2: unknown command 'jump'"},
        {"tap 10 abc\n", 1, "line 1: bad number 'abc'"},
        {"tap 10\n", 1, "line 1: 'tap' takes 2 arguments, got 1"},
        {"wait 1 2\n", 1, "line 1: 'wait' takes 1 argument, got 2"},
        {"\n\nwait -1\n", 3, "line 3: a duration may not be negative"},
        {"drag 0 0 1 1 nan\n", 1, "line 1: bad number 'nan'"},
        {"tap 1e999 0\n", 1, "line 1: bad number '1e999'"},
        {"tap 12px 0\n", 1, "line 1: bad number '12px'"},
        {"wait 1e30\n", 1, "line 1: 'wait' lasts at most 86400 seconds"},
        {"drag 0 0 1 1 1e12\n", 1, "line 1: 'drag' lasts at most 86400 seconds"},
        {"advance-clock -60\n", 1, "line 1: a duration may not be negative"},
        {"advance-clock 3e38\n", 1, "line 1: 'advance-clock' lasts at most 3000000000 seconds"},
        // Just past the limits, where a float would round back onto them.
        {"advance-clock 3000000001\n", 1,
         "line 1: 'advance-clock' lasts at most 3000000000 seconds"},
        {"wait 86400.001\n", 1, "line 1: 'wait' lasts at most 86400 seconds"},
        {"wait # 1\n", 1, "line 1: 'wait' takes 1 argument, got 0"},
        {"key home\n", 1, "line 1: expected 'key back'"},
        {"screenshot ../../etc/x\n", 1, "line 1: bad name '../../etc/x'"},
        {"dump .hidden\n", 1, "line 1: bad name '.hidden'"},
        {"dump /etc/passwd\n", 1, "line 1: bad name '/etc/passwd'"},
        {"screenshot\n", 1, "line 1: 'screenshot' takes 1 argument, got 0"},
    };
    for (const Case& c : cases) {
        auto r = ScriptParser::parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
        // The first case has a good "wait 1" before its bad line, and even that command must not
        // be handed back.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParser, ACommentMayFollowACommandAndTimesKeepEverySecond) {
    auto r = ScriptParser::parse(
        "wait 0.5   # settle\n"
        "tap 1 2#no space\n"
        "   # indented\n"
        "advance-clock 16777217 # one past a float's whole seconds\n"
        "wait 86399.999\n");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.commands.size(), 4u);
    EXPECT_EQ(r.commands[0].text, "wait 0.5");
    // A '#' starts a comment even when it touches the last argument, and the stored text ends
    // before it without trailing blanks.
    EXPECT_EQ(r.commands[1].text, "tap 1 2");
    EXPECT_EQ(r.commands[2].line, 4);
    // 16777217 is 2^24 + 1, which a float would round to 16777216. The exact comparison holds only
    // if arguments are kept as doubles.
    EXPECT_EQ(r.commands[2].args[0], 16777217.0);
    EXPECT_EQ(r.commands[3].args[0], 86399.999);
}

TEST(ScriptParser, MissingFileOrAFolderIsAnErrorNotACrashNorAnEmptyScript) {
    // On Linux a folder can be opened like a file and fail only on reading. A parser that checked
    // just the opening would take "/tmp" for an empty script.
    for (const char* path : {"/nonexistent/script.txt", "/tmp"}) {
        auto r = ScriptParser::parseFile(path);
        EXPECT_FALSE(r.ok) << path;
        // Zero means that no line is to blame, as real lines start at 1.
        EXPECT_EQ(r.errorLine, 0);
        EXPECT_NE(r.message.find("cannot read script"), std::string::npos);
    }
}

TEST(ScriptParser, AByteOrderMarkAndWindowsLineEndsAreNotPartOfTheCommands) {
    // Left in place, the three mark bytes would make the first word something other than "wait",
    // and each carriage return would stick to a number. The \xBF escape ends here because 'w' is
    // no hex digit; a command starting with a to f would be drawn into it.
    auto r = ScriptParser::parse("\xEF\xBB\xBFwait 1\r\ntap 2 3\r\n");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[1].text, "tap 2 3");
}

TEST(ScriptParser, ARecordingsHeadAndTheWindowsCommandsAreRead) {
    auto r = ScriptParser::parse(
        "# recorded\nseed 18446744073709551615\nstart-time 1700000000.25\nwindow 450 800\n"
        "wheel 320 500 -1.5\nresize 900 800\nfullscreen\nminimise\nrestore\n");
    ASSERT_TRUE(r.ok) << r.message;
    // The largest unsigned 64-bit value, 2^64 - 1. Read as a signed number or through a double, it
    // would not come out the same.
    EXPECT_EQ(r.seed, 18446744073709551615u);
    EXPECT_DOUBLE_EQ(*r.startTime, 1700000000.25);
    EXPECT_EQ(r.window, std::make_pair(450, 800));
    ASSERT_EQ(r.commands.size(), 5u) << "the head is no command";
    EXPECT_EQ(r.commands[0].op, ScriptOp::Wheel);
    // Head lines are left out of the commands but still counted as lines: comment, seed,
    // start-time and window are 1 to 4.
    EXPECT_EQ(r.commands[0].line, 5);
    EXPECT_DOUBLE_EQ(r.commands[0].args[2], -1.5);
    EXPECT_EQ(r.commands[1].op, ScriptOp::Resize);
    EXPECT_EQ(r.commands[2].op, ScriptOp::Fullscreen);
    EXPECT_EQ(r.commands[3].op, ScriptOp::Minimise);
    EXPECT_EQ(r.commands[4].op, ScriptOp::Restore);
    // A script without a seed line leaves the field unset, which is not the same as a seed of 0.
    EXPECT_FALSE(ScriptParser::parse("wait 1\n").seed);
}

TEST(ScriptParser, AHeadAfterTheFirstCommandOrOutOfRangeIsRefused) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The window's sides must be whole numbers, so 450.5 is refused. The very long one is far
    // beyond an int and has to be caught before it is converted to one.
    for (const Case& c : {
             Case{"wait 1\nseed 3\n", "line 2: 'seed' belongs before the first command"},
             Case{"seed -1\n", "line 1: bad seed '-1'"},
             Case{"seed 1.5\n", "line 1: bad seed '1.5'"},
             Case{"start-time -5\n", "line 1: bad epoch time '-5'"},
             Case{"window 450\n", "line 1: 'window' takes 2 arguments, got 1"},
             Case{"window 20 800\n", "line 1: bad window size '20 800'"},
             Case{"window 450.5 800\n", "line 1: bad window size"},
             Case{"window 1777777777777777777777777777777777777777777 .5\n",
                  "line 1: bad window size"},
             Case{"resize 9000 800\n", "line 1: a window is 64 to 8192 points a side"},
             Case{"wheel 1 2\n", "line 1: 'wheel' takes 3 arguments, got 2"},
         }) {
        auto r = ScriptParser::parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        // Some of the expected texts are only the start of the message, so this looks for a part
        // where the earlier table compares the whole.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
}

}  // namespace

/*
 * Checks how a command line turns into a filled LaunchOptions or into a refusal with a reason. The
 * tests hand their words to the local parse helper, which puts a program name in front and calls
 * the static LaunchOptions::parse. Results come back through two out parameters: the options when
 * the call returns true, the error text when it returns false. Accepted lines are compared field
 * by field, refused ones by a piece of their message.
 */
#include "LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the words by value, so the insert below changes a private copy and the caller's list stays
// as written.
bool parse(std::vector<const char*> args, fe::LaunchOptions& out, std::string& error) {
    // A real argv starts with the program's name. Without this word the first flag under test
    // would stand in that place.
    args.insert(args.begin(), "fondelia");
    // The array has no closing null pointer, so argc is the parser's one bound. The cast is there
    // because main's argv type is char**, while the words are string literals and must not be
    // written to.
    return fe::LaunchOptions::parse(static_cast<int>(args.size()), const_cast<char**>(args.data()),
                                    out, error);
}

TEST(LaunchOptions, ReadsEveryFlagOfAScriptedRun) {
    fe::LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless",
                       "--script",
                       "s.txt",
                       "--events",
                       "e.jsonl",
                       "--seed",
                       "42",
                       "--data-dir",
                       "d",
                       "--start-time",
                       "1700000000.5",
                       "--screenshot-dir",
                       "shots",
                       "--language",
                       "zh",
                       "--window",
                       "300x500",
                       "--resources",
                       "R",
                       "--set",
                       "web_url=https://example.org/a=b",
                       "--level",
                       "12"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.eventsFile, "e.jsonl");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_DOUBLE_EQ(*o.startTime, 1700000000.5);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.resources, "R");
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 500);
    // The value itself holds an '=', and the setting must come through as one whole string, not
    // cut at the second sign.
    EXPECT_EQ(o.settings, std::vector<std::string>{"web_url=https://example.org/a=b"});
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.level, 12);
}

TEST(LaunchOptions, HelpAndVersionEndTheReadingAndEveryLanguageSpellingIsTaken) {
    for (const char* flag : {"--help", "-h"}) {
        fe::LaunchOptions o;
        std::string error;
        // "--nonsense" would be refused as an unknown option if it were read. Success here shows
        // that reading ends at the help flag, and the seed in front shows that the flag need not
        // come first.
        EXPECT_TRUE(parse({"--seed", "1", flag, "--nonsense"}, o, error)) << error;
        EXPECT_TRUE(o.help);
    }
    fe::LaunchOptions v;
    std::string error;
    EXPECT_TRUE(parse({"--version"}, v, error));
    EXPECT_TRUE(v.version);
    // The code is kept as typed: "EN" stays "EN" and "zh-Hant" stays "zh-Hant", so whoever reads
    // the field has to cope with case, separator and region.
    for (const char* code : {"en", "zh", "zh_CN", "zh-Hant", "EN", "en-GB"}) {
        fe::LaunchOptions o;
        EXPECT_TRUE(parse({"--language", code}, o, error)) << code << ": " << error;
        EXPECT_EQ(o.language, code);
    }
    fe::LaunchOptions joined;
    // The same option with its value joined by '=' instead of given as the next word.
    EXPECT_TRUE(parse({"--language=zh_TW"}, joined, error));
    EXPECT_EQ(joined.language, "zh_TW");
}

TEST(LaunchOptions, ReadsThePlayersFlags) {
    fe::LaunchOptions o;
    std::string error;
    ASSERT_TRUE(
        parse({"--fullscreen", "--record", "play.txt", "--reset-progress", "--yes"}, o, error))
        << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.record, "play.txt");
    EXPECT_TRUE(o.resetProgress);
    EXPECT_TRUE(o.yes);
    // Tells a size the player asked for from the one the options start with; width and height
    // alone could not show the difference.
    EXPECT_FALSE(o.windowGiven);
    fe::LaunchOptions sized;
    ASSERT_TRUE(parse({"--window", "500x700"}, sized, error));
    EXPECT_TRUE(sized.windowGiven);
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<const char*> args;
        // A fragment to be found somewhere in the error, not the whole message.
        const char* reason;
    };
    // A leading dash alone does not make a word an option: "--level -3" must fail as a bad number,
    // while "--level --headless" and "--script -h" must fail as a missing value. Trailing text is
    // refused too, as in "12x" and "450x800junk", and 99999999999 is beyond a 32-bit int. Some
    // cases are well formed word by word and fail on the combination, such as --headless without
    // --script or --yes without --reset-progress.
    for (const Case& c : std::vector<Case>{
             {{"--seed", "-3"}, "--seed"},
             {{"--seed", "12x"}, "--seed"},
             {{"--start-time", "nan"}, "--start-time"},
             {{"--start-time", "1e300"}, "--start-time"},
             {{"--window", "20x20"}, "--window"},
             {{"--window", "450x800junk"}, "--window"},
             {{"--script"}, "needs a value"},
             {{"--headless"}, "--headless needs --script"},
             {{"--scirpt", "s.txt"}, "unknown option '--scirpt'"},
             {{"--set", "web_url"}, "--set: expected KEY=VALUE"},
             {{"--set", "=x"}, "--set: expected KEY=VALUE"},
             {{"--language", "xx"}, "--language: unknown language 'xx'; known: en, zh"},
             {{"--language=fr_FR"}, "unknown language 'fr_FR'"},
             {{"--language", "english"}, "unknown language 'english'"},
             {{"--language", "en-"}, "unknown language 'en-'"},
             {{"--language", "--headless", "--script", "s"},
              "--language needs a value, got the "
              "option '--headless'"},
             {{"--language"}, "--language needs a value"},
             {{"--script", "-h"}, "--script needs a value, got the option '-h'"},
             {{"--level", "0"}, "--level: expected a level number from 1, got '0'"},
             {{"--level", "-3"}, "--level: expected"},
             {{"--level", "3x"}, "--level: expected"},
             {{"--level", "99999999999"}, "--level: expected"},
             {{"--level", "--headless"}, "--level needs a value, got the option"},
             {{"--record", "r.txt", "--script", "s.txt"}, "--record takes a player's input"},
             {{"--record"}, "--record needs a value"},
             {{"--yes"}, "--yes answers --reset-progress"},
         }) {
        fe::LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace

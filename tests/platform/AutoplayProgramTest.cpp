// The desktop program playing itself: --autoplay through the real screens, its summary
// and events, under the sanitizer build's leak checker too (elsewhere the variable is
// ignored), and its command line.
#include "ScopedTempDir.h"
#include "ShellCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>

namespace {

using nlohmann::json;

ShellOutcome runProgram(const std::string& args) {
    return runShell("ASAN_OPTIONS=detect_leaks=1 " + std::string(FE_DESKTOP_PROGRAM) +
                    " --resources " FE_SOURCE_DIR "/Resources " + args);
}

std::vector<json> eventsOfType(const std::string& path, const std::string& type) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        json e = json::parse(line, nullptr, false);
        if (e.is_object() && e.value("type", "") == type) out.push_back(e);
    }
    return out;
}

bool usesBoosters(const std::string& events) {
    return events.find("\"audio/artillery-fire.mp3\"") != std::string::npos ||
           events.find("\"audio/laser.mp3\"") != std::string::npos;
}

struct Autoplay {
    ShellOutcome outcome;
    std::vector<json> levels;  // autoplay_level events
    std::vector<json> ends;    // autoplay events
    std::string events;        // the events file
};

Autoplay autoplay(const ScopedTempDir& dir, const std::string& flags) {
    Autoplay a;
    a.outcome = runProgram(
        "--headless --window 450x800 --seed 1 --start-time 1700000000 "
        "--data-dir " +
        dir.file("data") + " --events " + dir.file("e.jsonl") + " " + flags);
    a.levels = eventsOfType(dir.file("e.jsonl"), "autoplay_level");
    a.ends = eventsOfType(dir.file("e.jsonl"), "autoplay");
    std::ifstream in(dir.file("e.jsonl"));
    a.events.assign(std::istreambuf_iterator<char>(in), {});
    return a;
}

TEST(AutoplayProgram, ThirtyLevelsThroughTheScreensEndWithTheSummaryAndNoLeaks) {
    ScopedTempDir dir;
    Autoplay a = autoplay(dir, "--autoplay 30");
    ASSERT_EQ(a.outcome.status, 0) << a.outcome.output.substr(0, 4000);
    EXPECT_EQ(a.outcome.output.find("LeakSanitizer"), std::string::npos) << a.outcome.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        a.outcome.output, m,
        std::regex("autoplay: (\\d+) levels played, (\\d+) won, (\\d+) lost, (\\d+) stars\n")))
        << a.outcome.output.substr(0, 4000);
    const int played = std::stoi(m[1]), won = std::stoi(m[2]), lost = std::stoi(m[3]),
              stars = std::stoi(m[4]);
    EXPECT_EQ(played, 30);
    EXPECT_EQ(won + lost, played);
    ASSERT_EQ(a.ends.size(), 1u);
    EXPECT_EQ(a.ends[0]["won"], won);
    EXPECT_EQ(a.ends[0]["stars"], stars);
    EXPECT_EQ(a.ends[0]["stuck"], false);
    // Level by level: from level 1, Next after a win, Retry after a loss; a win has one to
    // three stars, and the stars add up to the summary's.
    ASSERT_EQ(a.levels.size(), 30u);
    int expected = 1, starSum = 0;
    for (const json& level : a.levels) {
        EXPECT_EQ(level["level"], expected) << level;
        const bool levelWon = level["won"];
        if (levelWon) {
            EXPECT_GE(level["stars"].get<int>(), 1) << level;
            EXPECT_LE(level["stars"].get<int>(), 3) << level;
        } else {
            EXPECT_EQ(level["stars"], 0) << level;
        }
        starSum += level["stars"].get<int>();
        expected += levelWon ? 1 : 0;
    }
    EXPECT_EQ(starSum, stars);
    // The first levels cannot be lost: a bot that plays at all wins them.
    EXPECT_TRUE(a.levels[0]["won"] && a.levels[1]["won"] && a.levels[2]["won"]);
    // It went through the screens a player sees: the map's and the level's music, the
    // buttons' sound, the win.
    for (const char* sound :
         {"audio/launch-bgm.mp3", "audio/game-bgm.mp3", "audio/button.mp3", "audio/winsound.mp3"})
        EXPECT_NE(a.events.find(sound), std::string::npos) << sound;
    EXPECT_FALSE(usesBoosters(a.events)) << "boosters only with --autoplay-boosters";
}

TEST(AutoplayProgram, WithBoostersTheBotReachesForThemNowAndThen) {
    ScopedTempDir dir;
    Autoplay a = autoplay(dir, "--autoplay 20 --autoplay-boosters");
    ASSERT_EQ(a.outcome.status, 0) << a.outcome.output.substr(0, 4000);
    ASSERT_EQ(a.levels.size(), 20u);
    // The cannon fires from level 4, the laser from 8; either one's sound shows a booster.
    EXPECT_TRUE(usesBoosters(a.events));
}

TEST(AutoplayProgram, TheCommandLineNamesItAndRefusesWhatCannotGoTogether) {
    ShellOutcome help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--autoplay N"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--autoplay-boosters"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--draw-every-frame"), std::string::npos) << help.output;
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c : {Case{"--headless --autoplay 0", "--autoplay: expected"},
                          Case{"--headless --autoplay x", "--autoplay: expected"},
                          Case{"--headless --autoplay 3 --script s.txt", "takes no --script"},
                          Case{"--headless --autoplay-boosters --script s.txt",
                               "--autoplay-boosters needs --autoplay"},
                          Case{"--headless", "--headless needs --script FILE or --autoplay N"}}) {
        ShellOutcome o = runProgram(c.args);
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << ": " << o.output;
    }
}

}  // namespace

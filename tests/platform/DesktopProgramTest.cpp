// The desktop program as a script's user starts it.
#include "GameData.h"
#include "Image.h"
#include "ScopedTempDir.h"
#include "ShellCommand.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Outcome = ShellOutcome;

// Names the source tree's data outright, so the tests built on this do not depend on where the
// program looks by itself. Those that do test the search call runShell directly.
Outcome runProgram(const std::string& args) {
    return runShell(std::string(FE_DESKTOP_PROGRAM) + " --resources " FE_SOURCE_DIR "/Resources " +
                    args);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DesktopProgram, RunsAScriptHeadlessOnTheLevelMap) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.5\ndrag 600 700 600 300 0.2\nwait 0.5\nscreenshot "
                                        "end\ndump end\nquit\nwait 1\n";
    Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --events " +
                           dir.file("e.jsonl") + " --screenshot-dir " + dir.file("out") +
                           " --data-dir " + dir.file("data") + " --seed 7");
    EXPECT_EQ(o.status, 0) << o.output;
    std::string events = slurp(dir.file("e.jsonl"));
    // The game scene opened on the map, with its music; the map asks the host for its
    // advertisement kit when it is built.
    EXPECT_NE(events.find("\"path\":\"audio/launch-bgm.mp3\""), std::string::npos) << events;
    EXPECT_NE(events.find("startChartboost"), std::string::npos) << events;
    EXPECT_NE(events.find("\"line\":\"Application: quitting\""), std::string::npos);
    // The script's quit ended the run: the last wait never ran.
    EXPECT_EQ(events.find("\"command\":\"wait 1\""), std::string::npos);
    EXPECT_FALSE(slurp(dir.file("out/end.png")).empty());
    EXPECT_NE(slurp(dir.file("out/end.json")).find("\"LaunchLayer\""), std::string::npos);
}

// Every JSON line of a file that has the field at the value.
std::vector<nlohmann::json> linesWith(const std::string& path, const std::string& field,
                                      const std::string& value) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions gives a discarded value for a broken line, which is not an
        // object and is skipped. A line without the field compares as empty text; where the field
        // is present it must hold a string, or value() throws.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value(field, "") == value) out.push_back(j);
    }
    return out;
}

TEST(DesktopProgram, GoingToTheBackgroundWithLivesMissingLeavesARecordAPersonCanRead) {
    ScopedTempDir dir;
    // The player comes back to the game with two lives, as an earlier run left them.
    const std::string data = dir.file("data");
    // SQLite creates a missing file but not a missing folder, so the folder has to be there before
    // the store is opened.
    std::filesystem::create_directories(data);
    fe::UserDefault& store = fe::UserDefault::getInstance();
    store.setBackend(
        fe::SqliteSettingsBackend::open(data + "/" + fe::SqliteSettingsBackend::kFileName));
    // Written through the game's own model in this process, so the count lands under the key and
    // in the form the program reads. The file backend must be in place first.
    GameData::getInstance()->setLifeCount(2);
    // Flushed and then swapped for a memory backend, so the count is on disk and this process no
    // longer holds the file when the program opens it.
    store.flush();
    store.setBackend(std::make_unique<fe::MemorySettingsBackend>());

    std::ofstream(dir.file("s.txt"))
        << "wait 0.5\nbackground\nwait 10\nforeground\nwait 0.5\nquit\n";
    Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --events " +
                           dir.file("e.jsonl") + " --data-dir " + data + " --seed 3");
    ASSERT_EQ(o.status, 0) << o.output;

    EXPECT_TRUE(std::filesystem::exists(data + "/" + fe::SqliteSettingsBackend::kFileName));
    // The map asks the host for its offers at the start; the reminder is the one alarm.
    auto alarms = linesWith(dir.file("e.jsonl"), "name", "startAlarm");
    ASSERT_EQ(alarms.size(), 1u) << slurp(dir.file("e.jsonl"));
    EXPECT_EQ(alarms[0]["name"], "startAlarm");
    // The parameters travel as text, and the whole object is compared, so an extra parameter fails
    // the test as well as a different delay.
    EXPECT_EQ(alarms[0]["params"], (nlohmann::json{{"delaySeconds", "4500"}}));

    // The session stopped for the background and started again on coming back.
    std::vector<std::string> sessions;
    // The file is read from top to bottom, so the calls are collected in the order they were
    // recorded; other usage calls are left out.
    for (auto& call : linesWith(data + "/analytics.jsonl", "kit", "usage"))
        if (call["call"] == "startSession" || call["call"] == "stopSession")
            sessions.push_back(call["call"]);
    EXPECT_EQ(sessions, (std::vector<std::string>{"startSession", "stopSession", "startSession"}));
    // Coming back to the foreground opens a new session but is not a second launch.
    EXPECT_EQ(linesWith(data + "/analytics.jsonl", "call", "onStart").size(), 1u);
}

TEST(DesktopProgram, BadScriptOrFlagExitsWithStatus2AndSaysWhy) {
    ScopedTempDir dir;
    std::ofstream(dir.file("bad.txt")) << "wait 1\ntap 1\n";
    Outcome bad = runProgram("--headless --script " + dir.file("bad.txt"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("line 2: 'tap' takes 2 arguments, got 1"), std::string::npos)
        << bad.output;
    // The script is the bad one again, yet the complaint is about the seed: a wrong flag is
    // reported even when the script is wrong too.
    Outcome flag = runProgram("--headless --script " + dir.file("bad.txt") + " --seed x");
    EXPECT_EQ(flag.status, 2);
    EXPECT_NE(flag.output.find("--seed: bad number 'x'"), std::string::npos) << flag.output;
    std::ofstream(dir.file("good.txt")) << "wait 1\n";
    // The events path runs through good.txt, an ordinary file, as if it were a folder. Opening it
    // fails for every user, root included, where a write-protected folder would not stop root.
    Outcome events = runProgram("--headless --script " + dir.file("good.txt") + " --events " +
                                dir.file("good.txt") + "/e.jsonl");
    EXPECT_EQ(events.status, 2);
    EXPECT_NE(events.output.find("Events: cannot write"), std::string::npos) << events.output;
}

TEST(DesktopProgram, HelpListsEveryOptionOnItsOwnLineAndVersionAnswers) {
    for (const char* flag : {"--help", "-h"}) {
        Outcome help = runShell(std::string(FE_DESKTOP_PROGRAM) + " " + flag);
        EXPECT_EQ(help.status, 0) << help.output;
        // Each option is looked for with a line break and two spaces before it and a space after,
        // so a mention in running text or a longer name does not count.
        for (const char* option :
             {"--headless", "--script FILE", "--events OUT", "--seed N", "--data-dir DIR",
              "--start-time EPOCH", "--screenshot-dir DIR", "--resources DIR", "--window WxH",
              "--language CODE", "--level N", "--set KEY=VALUE", "--fullscreen", "--record FILE",
              "--reset-progress", "--yes", "--help, -h", "--version"})
            EXPECT_NE(help.output.find("\n  " + std::string(option) + " "), std::string::npos)
                << option << " in\n"
                << help.output;
        EXPECT_NE(help.output.find("temporary"), std::string::npos) << "where a script's data goes";
    }
    Outcome version = runShell(std::string(FE_DESKTOP_PROGRAM) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "fondelia " FE_VERSION "\n");
}

TEST(DesktopProgram, AnUnknownLanguageOrLevelOrAFlagForAValueIsRefusedWithStatus2) {
    ScopedTempDir dir;
    struct Case {
        const char* args;
        const char* reason;
    };
    // From an empty folder and without --resources: the level list is found all the same.
    for (const Case& c : {
             Case{"--language xx", "unknown language 'xx'; known: en, zh"},
             Case{"--language --headless", "--language needs a value, got the option '--headless'"},
             Case{"--level 0", "--level: expected a level number from 1, got '0'"},
             Case{"--level three", "--level: expected a level number from 1, got 'three'"},
             Case{"--level --seed 3", "--level needs a value, got the option '--seed'"},
             Case{"--level 401", "--level 401: the game has levels 1 to 400"},
         }) {
        Outcome o = runShell("cd " + dir.path() + " && " FE_DESKTOP_PROGRAM " " + c.args);
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_NE(o.output.find(c.reason), std::string::npos) << c.args << ": " << o.output;
    }
    std::ofstream(dir.file("s.txt")) << "wait 0.1\n";
    // The highest level is accepted where 401 was refused, and zh_CN passes although the known
    // languages are listed as en and zh. The script's relative name works because the shell has
    // changed into its folder.
    Outcome last = runShell("cd " + dir.path() +
                            " && " FE_DESKTOP_PROGRAM
                            " --level 400 --language zh_CN --headless --script s.txt");
    EXPECT_EQ(last.status, 0) << last.output;
}

TEST(DesktopProgram, WithoutADisplayAWindowSaysSoAndExitsWith1) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.1\n";
    // A run that found no display used to play on unseen until killed.
    for (const std::string args : {"", " --script s.txt"}) {
        // The display variables are removed so that the result is the same on a desktop and on a
        // build machine. If the program plays on after all, timeout ends it after 60 seconds with
        // status 124, and the test fails instead of hanging.
        Outcome o =
            runShell("cd " + dir.path() +
                     " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
                     FE_DESKTOP_PROGRAM + args);
        EXPECT_EQ(o.status, 1) << args << ": " << o.output;
        EXPECT_NE(o.output.find("no display: set DISPLAY or use --headless\n"), std::string::npos)
            << o.output;
        // What the display libraries complain about on their own stays off the terminal.
        EXPECT_EQ(o.output.find("XDG_RUNTIME_DIR"), std::string::npos) << o.output;
    }
}

TEST(DesktopProgram, FindsItsDataBesideItsBuildTreeItsInstallOrInTheWorkingFolder) {
    ScopedTempDir dir;
    std::filesystem::create_directories(dir.file("alone"));
    // A copy with neither the build tree nor an install around it, so it can find data only
    // through the working folder.
    std::filesystem::copy_file(FE_DESKTOP_PROGRAM, dir.file("alone/fondelia"));
    // Unspecified is the name CMake gives to the component of install rules that set none, so only
    // those rules run.
    Outcome install = runShell(std::string(FE_CMAKE) +
                               " --install " FE_BINARY_DIR " --component Unspecified --prefix " +
                               dir.file("prefix"));
    ASSERT_EQ(install.status, 0) << install.output;
    std::ofstream(dir.file("s.txt")) << "wait 0.2\nquit\n";
    struct Case {
        std::string folder, program;
        bool found;
    };
    // In turn: the build's program and the installed one, both started from a folder without data;
    // the lone copy started in the source tree; and the lone copy with nothing to find, which
    // shows that the checks below can tell the difference.
    for (const Case& c : {
             Case{dir.path(), FE_DESKTOP_PROGRAM, true},
             Case{dir.path(), dir.file("prefix/bin/fondelia"), true},
             Case{FE_SOURCE_DIR, dir.file("alone/fondelia"), true},
             Case{dir.path(), dir.file("alone/fondelia"), false},
         }) {
        Outcome o = runShell("cd " + c.folder + " && " + c.program + " --headless --script " +
                             dir.file("s.txt") + " --data-dir " + dir.file("data"));
        // Missing data is reported but is no failure: the last case must exit with 0 as well.
        EXPECT_EQ(o.status, 0) << c.program << ": " << o.output;
        // A missing picture or sound is named whichever screen the launch opens on.
        const bool missing = o.output.find("cannot find") != std::string::npos ||
                             o.output.find("not found") != std::string::npos;
        EXPECT_EQ(!missing, c.found) << c.program << " in " << c.folder << ": " << o.output;
        EXPECT_EQ(o.output.find("Resources: no game data") == std::string::npos, c.found);
        // An absent optional settings file is not news at every start.
        EXPECT_EQ(o.output.find("settings.json"), std::string::npos) << o.output;
    }
}

TEST(DesktopProgram, AScriptWithoutADataFolderPlaysOnAFreshOneAndLeavesThePlayersAlone) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.5\nquit\n";
    // Both variables point to folders that do not exist yet. Had the program used the player's
    // usual place, it would have created one of them, and the checks below look for that.
    Outcome o = runShell("HOME=" + dir.file("home") + " XDG_DATA_HOME=" + dir.file("xdg") + " " +
                         FE_DESKTOP_PROGRAM + " --headless --script " + dir.file("s.txt") +
                         " --events " + dir.file("e.jsonl"));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("home")));
    const std::string said = "a fresh data folder for this script: ";
    auto lines = linesWith(dir.file("e.jsonl"), "type", "log");
    auto it = std::find_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) {
        return l["line"].get<std::string>().find(said) != std::string::npos;
    });
    ASSERT_NE(it, lines.end()) << slurp(dir.file("e.jsonl"));
    std::string line = (*it)["line"];
    // The folder is the text between the announcement and the next space: "for this script: /tmp/a
    // (more)" gives /tmp/a. Without a further space the rest of the line is taken.
    std::string folder = line.substr(line.find(said) + said.size());
    folder = folder.substr(0, folder.find(' '));
    EXPECT_FALSE(folder.empty());
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " is left behind";
    // The run did write there: the launch's analytics.
    EXPECT_FALSE(linesWith(dir.file("e.jsonl"), "type", "analytics").empty());
}

TEST(DesktopProgram, TheAnalyticsRecordIsSetAsideOncePastItsLimit) {
    ScopedTempDir dir;
    const std::string data = dir.file("data");
    std::filesystem::create_directories(data);
    {
        // Each line has 29 characters with its line break, so 40000 of them make 1160000 bytes,
        // just over the 1048576 of 1 << 20. The inner block closes the file, so everything is
        // written before its size is taken.
        std::ofstream old(data + "/analytics.jsonl");
        for (int i = 0; i < 40000; ++i) old << "{\"kit\":\"usage\",\"call\":\"old\"}\n";
    }
    const auto oldSize = std::filesystem::file_size(data + "/analytics.jsonl");
    ASSERT_GT(oldSize, 1u << 20);
    std::ofstream(dir.file("s.txt")) << "wait 0.2\nquit\n";
    // The first run finds the file over the limit and moves it to analytics.jsonl.1. The second
    // finds a small one and appends to it, so onStart is counted once and then twice; moving it
    // again would replace the old record, and its size would no longer match.
    for (int run = 0; run < 2; ++run) {
        Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --data-dir " + data);
        ASSERT_EQ(o.status, 0) << o.output;
        // The old record is kept once; the new one starts afresh and stays.
        EXPECT_EQ(std::filesystem::file_size(data + "/analytics.jsonl.1"), oldSize);
        EXPECT_TRUE(linesWith(data + "/analytics.jsonl", "call", "old").empty());
        EXPECT_EQ(linesWith(data + "/analytics.jsonl", "call", "onStart").size(), size_t(run + 1));
    }
}

TEST(DesktopProgram, TheDesignAreaIs640WideAndAsTallAsTheWindowsShapeMakesIt) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.1\ndump tree\n";
    struct Case {
        const char* window;
        double height;  // as the README gives it
    };
    // The height is 640 × window height / window width: 640 × 800 / 450 = 1137.8 and 640 × 500 /
    // 300 = 1066.7. The figures are rounded to one decimal, hence the tolerance of 0.05.
    for (const Case& c : {Case{"450x800", 1137.8}, Case{"300x500", 1066.7}}) {
        Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --screenshot-dir " +
                               dir.path() + " --window " + c.window);
        ASSERT_EQ(o.status, 0) << o.output;
        std::ifstream in(dir.file("tree.json"));
        nlohmann::json tree = nlohmann::json::parse(in);
        EXPECT_NEAR(tree["size"][0].get<double>(), 640, 1e-3) << c.window;
        EXPECT_NEAR(tree["size"][1].get<double>(), c.height, 0.05) << c.window;
    }
}

TEST(DesktopProgram, AnInstallHasItsLauncherEntryIconsAndDescriptionAndStartsOnTheMap) {
    ScopedTempDir dir;
    Outcome install = runShell(std::string(FE_CMAKE) +
                               " --install " FE_BINARY_DIR " --component Unspecified --prefix " +
                               dir.file("prefix"));
    ASSERT_EQ(install.status, 0) << install.output;
    const std::string share = dir.file("prefix/share/");
    // The line breaks on both sides make this a whole line, so an Exec with a path or an argument
    // would not pass.
    EXPECT_NE(slurp(share + "applications/fondelia.desktop").find("\nExec=fondelia\n"),
              std::string::npos);
    // The id has to equal the name of the launcher file checked above, as software centres use it
    // to tie the description to the launcher.
    EXPECT_NE(slurp(share + "metainfo/io.github.veltrano.fondelia.metainfo.xml")
                  .find("<launchable type=\"desktop-id\">fondelia.desktop</launchable>"),
              std::string::npos);
    // The desktop's own checkers (desktop-file-utils and appstream are test packages).
    Outcome entry = runShell("desktop-file-validate " + share + "applications/fondelia.desktop");
    EXPECT_EQ(entry.status, 0) << entry.output;
    Outcome description = runShell("appstreamcli validate --no-net " + share +
                                   "metainfo/io.github.veltrano.fondelia.metainfo.xml");
    EXPECT_EQ(description.status, 0) << description.output;
    // Icon themes pick a file by the size in its folder's name, so the picture is decoded and its
    // real size compared with it.
    for (int size : {64, 128, 256}) {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        const std::string icon = share + "icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/fondelia.png";
        ASSERT_TRUE(fe::Image::decodeFileToRGBA(icon, rgba, w, h)) << icon;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    // Started from anywhere, it finds its data from its own place and draws the map.
    std::ofstream(dir.file("s.txt")) << "wait 1\nscreenshot map\ndump map\nquit\n";
    Outcome o = runShell("cd / && " + dir.file("prefix/bin/fondelia") + " --headless --script " +
                         dir.file("s.txt") + " --screenshot-dir " + dir.file("out") +
                         " --data-dir " + dir.file("data"));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(slurp(dir.file("out/map.json")).find("\"LaunchLayer\""), std::string::npos);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(fe::Image::decodeFileToRGBA(dir.file("out/map.png"), rgba, w, h));
    // No --window is given, so this is the width of the default window.
    EXPECT_EQ(w, 450);
    EXPECT_GT(std::count(rgba.begin(), rgba.end(), 255), long(rgba.size() / 8)) << "not blank";
}

TEST(DesktopProgram, TheLogKeepsTheLastThreeRuns) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.1\nquit\n";
    // One run more than the files that are kept, so the fourth start has to drop the oldest log;
    // with three, a limit that never worked would go unnoticed.
    for (int run = 1; run <= 4; ++run) {
        Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --data-dir " +
                               dir.file("data") + " --set run=" + std::to_string(run));
        ASSERT_EQ(o.status, 0) << o.output;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/fondelia.log")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/fondelia.log.1")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/fondelia.log.2")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/fondelia.log.3")));
    EXPECT_NE(slurp(dir.file("data/fondelia.log")).find("Application: quitting"),
              std::string::npos);
}

TEST(DesktopProgram, ResetProgressSetsTheStoreAsideOnlyWhenConfirmed) {
    ScopedTempDir dir;
    std::ofstream(dir.file("s.txt")) << "wait 0.5\nquit\n";
    ASSERT_EQ(
        runProgram("--headless --script " + dir.file("s.txt") + " --data-dir " + dir.file("data"))
            .status,
        0);
    const std::string store = dir.file("data/") + fe::SqliteSettingsBackend::kFileName;
    ASSERT_TRUE(std::filesystem::exists(store));
    // Standard input is at its end from the start, so a question could get no answer and cannot
    // hold the test up. Without --yes the program must refuse, name the flag and leave the store
    // in place.
    Outcome unasked = runShell(std::string(FE_DESKTOP_PROGRAM) + " --reset-progress --data-dir " +
                               dir.file("data") + " < /dev/null");
    EXPECT_EQ(unasked.status, 2) << unasked.output;
    EXPECT_NE(unasked.output.find("--yes"), std::string::npos) << unasked.output;
    EXPECT_TRUE(std::filesystem::exists(store));
    Outcome reset = runShell(std::string(FE_DESKTOP_PROGRAM) +
                             " --reset-progress --yes --data-dir " + dir.file("data"));
    EXPECT_EQ(reset.status, 0) << reset.output;
    EXPECT_FALSE(std::filesystem::exists(store));
    // The rest of the name after .reset- is left open here, so files are counted by prefix:
    // rfind(prefix, 0) is 0 only where the name starts with it.
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.file("data")))
        aside += e.path().filename().string().rfind(
                     std::string(fe::SqliteSettingsBackend::kFileName) + ".reset-", 0) == 0;
    EXPECT_GE(aside, 1) << reset.output;
}

}  // namespace

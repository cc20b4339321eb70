// The desktop program as a script's user starts it.
#include "GameData.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

Outcome runProgram(const std::string& args) {
    std::string command = std::string(FE_DESKTOP_PROGRAM) +
                          " --resources " FE_SOURCE_DIR "/Resources " + args + " 2>&1";
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.output.append(buffer, n);
    int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DesktopProgram, RunsAScriptHeadlessAgainstTheDemoScene) {
    ScopedTempDir dir;
    // The demo's button sits at a fifth of the screen's height (450 × 800 window).
    std::ofstream(dir.file("s.txt"))
        << "wait 0.5\ntap 320 227.5\nwait 0.2\nscreenshot end\nkey back\n"
           "wait 1\n";
    Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --events " +
                           dir.file("e.jsonl") + " --screenshot-dir " + dir.file("out") +
                           " --data-dir " + dir.file("data") + " --seed 7");
    EXPECT_EQ(o.status, 0) << o.output;
    std::string events = slurp(dir.file("e.jsonl"));
    EXPECT_NE(events.find("\"line\":\"Demo: tapped 1\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"line\":\"Application: quitting\""), std::string::npos);
    // The back key quit: the last wait never ran.
    EXPECT_EQ(events.find("\"command\":\"wait 1\""), std::string::npos);
    EXPECT_FALSE(slurp(dir.file("out/end.png")).empty());
}

// Every JSON line of a file that has the field at the value.
std::vector<nlohmann::json> linesWith(const std::string& path, const std::string& field,
                                      const std::string& value) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value(field, "") == value) out.push_back(j);
    }
    return out;
}

TEST(DesktopProgram, GoingToTheBackgroundWithLivesMissingLeavesARecordAPersonCanRead) {
    ScopedTempDir dir;
    // The player comes back to the game with two lives, as an earlier run left them.
    const std::string data = dir.file("data");
    std::filesystem::create_directories(data);
    fe::UserDefault& store = fe::UserDefault::getInstance();
    store.setBackend(
        fe::SqliteSettingsBackend::open(data + "/" + fe::SqliteSettingsBackend::kFileName));
    GameData::getInstance()->setLifeCount(2);
    store.flush();
    store.setBackend(std::make_unique<fe::MemorySettingsBackend>());

    std::ofstream(dir.file("s.txt"))
        << "wait 0.5\nbackground\nwait 10\nforeground\nwait 0.5\nquit\n";
    Outcome o = runProgram("--headless --script " + dir.file("s.txt") + " --events " +
                           dir.file("e.jsonl") + " --data-dir " + data + " --seed 3");
    ASSERT_EQ(o.status, 0) << o.output;

    EXPECT_TRUE(std::filesystem::exists(data + "/" + fe::SqliteSettingsBackend::kFileName));
    auto alarms = linesWith(dir.file("e.jsonl"), "type", "host_message");
    ASSERT_EQ(alarms.size(), 1u) << slurp(dir.file("e.jsonl"));
    EXPECT_EQ(alarms[0]["name"], "startAlarm");
    EXPECT_EQ(alarms[0]["params"], (nlohmann::json{{"delaySeconds", "4500"}}));

    // The session stopped for the background and started again on coming back.
    std::vector<std::string> sessions;
    for (auto& call : linesWith(data + "/analytics.jsonl", "kit", "usage"))
        if (call["call"] == "startSession" || call["call"] == "stopSession")
            sessions.push_back(call["call"]);
    EXPECT_EQ(sessions, (std::vector<std::string>{"startSession", "stopSession", "startSession"}));
    EXPECT_EQ(linesWith(data + "/analytics.jsonl", "call", "onStart").size(), 1u);
}

TEST(DesktopProgram, BadScriptOrFlagExitsWithStatus2AndSaysWhy) {
    ScopedTempDir dir;
    std::ofstream(dir.file("bad.txt")) << "wait 1\ntap 1\n";
    Outcome bad = runProgram("--headless --script " + dir.file("bad.txt"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("line 2: 'tap' takes 2 arguments, got 1"), std::string::npos)
        << bad.output;
    Outcome flag = runProgram("--headless --script " + dir.file("bad.txt") + " --seed x");
    EXPECT_EQ(flag.status, 2);
    EXPECT_NE(flag.output.find("--seed: bad number 'x'"), std::string::npos) << flag.output;
    std::ofstream(dir.file("good.txt")) << "wait 1\n";
    Outcome events = runProgram("--headless --script " + dir.file("good.txt") + " --events " +
                                dir.file("good.txt") + "/e.jsonl");
    EXPECT_EQ(events.status, 2);
    EXPECT_NE(events.output.find("Events: cannot write"), std::string::npos) << events.output;
}

}  // namespace

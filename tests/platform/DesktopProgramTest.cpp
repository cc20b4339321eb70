// The desktop program as a script's user starts it.
#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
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

// The play command as a new user runs it: from their own folder, on a machine that has
// never run the test command.
#include "ScopedTempDir.h"
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// GoogleTest and Google Benchmark are hidden from the configure step, as on a machine
// that has only the game's packages.
ShellOutcome play(const std::string& folder, const std::string& args) {
    return runShell("cd " + folder +
                    " && FE_PLAY_CMAKE_ARGS='-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON "
                    "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON' bash " FE_SOURCE_DIR
                    "/scripts/play.sh " +
                    args);
}

TEST(PlayScript, BuildsWithoutTheTestPackagesAndReadsPathsFromTheCallersFolder) {
    ScopedTempDir dir;
    std::ofstream(dir.file("run.txt")) << "wait 0.2   # settle\nscreenshot first\nquit\n";
    const std::string args =
        "--headless --script run.txt --events events.jsonl --screenshot-dir shots "
        "--data-dir data --seed 1";
    ShellOutcome first = play(dir.path(), args);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("shots/first.png"))) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("events.jsonl")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/fondelia.log")));

    // Built already: not a word from the build.
    ShellOutcome again = play(dir.path(), "--version");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, "fondelia " FE_VERSION "\n");
}

}  // namespace

#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"

#include <gtest/gtest.h>

#include <ctime>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Kind = fe::SettingsBackend::Kind;

[[maybe_unused]] std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    *status = pclose(pipe);
    return out;
}

[[maybe_unused]] std::string textAt(fe::SqliteSettingsBackend& store, const std::string& key) {
    auto e = store.read(key);
    return e ? e->text : "<missing>";
}

[[maybe_unused]] size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The real library over the real game: the JVM process keeps its store in a fresh
// per-user data folder (XDG_DATA_HOME, which the platform's folder lookup honours), seeded
// with a player who has won level 12 and holds 40 coins.
TEST(JniEntryPoints, AJavaHostCallsTheGameThroughTheNativesByTheirJavaNames) {
#if !defined(FE_JNI_LIBRARY)
    GTEST_SKIP()
        << "No JDK was found when configuring, so the JNI layer and this test are not built; "
           "install default-jdk-headless (scripts/deps.sh) and configure again";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "A JVM cannot load a library built with the address sanitizer; the default "
                    "build runs this test";
#else
    ScopedTempDir classes, home;
    ASSERT_FALSE(classes.path().empty() || home.path().empty());
    const std::string dataDir = home.path() + "/veltrano/fondelia";
    std::filesystem::create_directories(dataDir);
    const std::string storePath = dataDir + "/" + fe::SqliteSettingsBackend::kFileName;
    {
        auto store = fe::SqliteSettingsBackend::open(storePath);
        ASSERT_TRUE(store);
        store->write("ml", {Kind::Integer, "12"});
        store->write("coins", {Kind::Integer, "40"});
        store->write("life", {Kind::Integer, "1"});
        // The life went just now: the map's lives display credits nothing at the launch.
        store->write("lst", {Kind::Integer, std::to_string(std::time(nullptr))});
        ASSERT_TRUE(store->flush());
    }
    // The deployer's override names the game-analytics identifier.
    std::ofstream(dataDir + "/settings.json")
        << R"({"game_analytics_app_id": "0123456789ABCDEF0123456789ABCDEF"})";

    std::string source = std::string(FE_TEST_DIR) + "/fixtures/org/veltrano/game/MainActivity.java";
    int status = -1;
    std::string compiled =
        run(std::string("'") + FE_JAVAC + "' -d '" + classes.path() + "' '" + source + "' 2>&1",
            &status);
    ASSERT_EQ(status, 0) << compiled;

    std::string out =
        run("XDG_DATA_HOME='" + home.path() + "' '" + FE_JAVA + "' -Xshare:auto -cp '" +
                classes.path() + "' org.veltrano.game.MainActivity '" + FE_JNI_LIBRARY + "' 2>&1",
            &status);
    ASSERT_EQ(status, 0) << out;
    // getMaxLevel reads the stored highest level before and after the coin calls.
    EXPECT_EQ(countOf(out, "maxLevel 12\n"), 2u) << out;
    EXPECT_NE(out.find("apk.example has already paid"), std::string::npos) << out;
    EXPECT_NE(out.find("onShareStart"), std::string::npos) << out;
    EXPECT_NE(out.find("onShareComplete platform: 2, errorCode: 0"), std::string::npos) << out;
    // A null key reaches the game as an empty text, which is refused, not a crash.
    EXPECT_NE(out.find("refused a reward without a key"), std::string::npos) << out;

    // The first surface launched the game, the pause asked for a reminder for the four
    // missing lives, and the second surface launched nothing.
    EXPECT_EQ(countOf(out, "maxLevel: 12"), 1u) << out;
    EXPECT_NE(out.find("startAlarm {\"delaySeconds\":\"6000\"}"), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "drawing surface re-created (1080 x 1920)"), 1u) << out;
    // The identifier was read when the library loaded (the kit records only that it was).
    std::ifstream analytics(dataDir + "/analytics.jsonl");
    std::string record((std::istreambuf_iterator<char>(analytics)), {});
    EXPECT_NE(record.find(R"("app_id_given":true)"), std::string::npos) << record;

    // 40 + 5 from addCoins + 3 and 2 from the awards that paid; the keys are marked as
    // paid, a character beyond the 16-bit range in plain UTF-8.
    auto store = fe::SqliteSettingsBackend::open(storePath);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_EQ(textAt(*store, "coins"), "50") << out;
    EXPECT_EQ(textAt(*store, "apk.example"), "true") << out;
    EXPECT_EQ(textAt(*store, "apk.\xF0\x9F\x8E\x81"), "true") << out;
    EXPECT_EQ(textAt(*store, "ml"), "12");
#endif
}

}  // namespace

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    *status = pclose(pipe);
    return out;
}

TEST(JniEntryPoints, AJavaHostCallsTheNativesByTheirJavaNames) {
#if !defined(FE_JNI_TEST_LIBRARY)
    GTEST_SKIP()
        << "No JDK was found when configuring, so the JNI layer and this test are not built; "
           "install default-jdk-headless (scripts/deps.sh) and configure again";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "A JVM cannot load a library built with the address sanitizer; the default "
                    "build runs this test";
#else
    ScopedTempDir classes;
    ASSERT_FALSE(classes.path().empty());
    std::string source = std::string(FE_TEST_DIR) + "/fixtures/org/veltrano/game/MainActivity.java";
    int status = -1;
    std::string compiled =
        run(std::string("'") + FE_JAVAC + "' -d '" + classes.path() + "' '" + source + "' 2>&1",
            &status);
    ASSERT_EQ(status, 0) << compiled;

    std::string out = run(std::string("'") + FE_JAVA + "' -Xshare:auto -cp '" + classes.path() +
                              "' org.veltrano.game.MainActivity '" + FE_JNI_TEST_LIBRARY + "' 2>&1",
                          &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("maxLevel 12\n"), std::string::npos) << out;
    EXPECT_NE(out.find("after addCoins 17\n"), std::string::npos) << out;
    EXPECT_NE(out.find("after awardApkCoins 20\n"), std::string::npos) << out;
    EXPECT_NE(out.find("native onShareStart\n"), std::string::npos) << out;
    EXPECT_NE(out.find("native onShareComplete 2 0 \xe5\x88\x86\xe4\xba\xab ok\n"),
              std::string::npos)
        << out;
    // A null key reaches the game as an empty text, not a crash.
    EXPECT_NE(out.find("after null key 21\n"), std::string::npos) << out;
#endif
}

}  // namespace

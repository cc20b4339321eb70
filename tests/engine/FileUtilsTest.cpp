/*
 * Checks how names are resolved to paths and how files are read and written, with real files
 * placed under the fixture's root folder. The tests share one FileUtils instance, so each sets the
 * search paths it depends on before looking a name up.
 */
#include "FileUtils.h"
#include "ResourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using FileUtilsTest = fe::test::ResourceTest;

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheNameWins) {
    put("res/g/a.txt", "from g");
    put("res/a.txt", "from res");
    put("res/b.txt", "only res");
    put("c.txt", "root");
    auto* files = fe::FileUtils::getInstance();
    // The order decides: a.txt lies in both folders and comes from the first. c.txt lies in
    // neither, yet is found in the root itself.
    files->setSearchPaths({"res/g", "res"});

    EXPECT_EQ(files->getStringFromFile("a.txt"), "from g");
    EXPECT_EQ(files->getStringFromFile("b.txt"), "only res");
    EXPECT_EQ(files->getStringFromFile("c.txt"), "root");
    EXPECT_EQ(files->fullPathForFilename("a.txt"), (rootPath() / "res/g/a.txt").string());
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files->isFileExist("missing.txt"));
}

TEST_F(FileUtilsTest, ChangingTheSearchPathsForgetsCachedLookups) {
    put("one/a.txt", "1");
    put("two/a.txt", "2");
    auto* files = fe::FileUtils::getInstance();
    files->setSearchPaths({"one"});
    // This first read resolves a.txt to the copy in folder one; if the lookup were still
    // remembered after the next change, the second read would give 1 again.
    EXPECT_EQ(files->getStringFromFile("a.txt"), "1");
    files->setSearchPaths({"two", "one"});
    EXPECT_EQ(files->getStringFromFile("a.txt"), "2");
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPathsAreUsedAsGiven) {
    // The 0 and 255 bytes would show up any reading that stops at a zero or treats the data as
    // text.
    std::string full = put("deep/x.bin", std::vector<unsigned char>{0, 1, 2, 255});
    auto* files = fe::FileUtils::getInstance();
    EXPECT_EQ(files->getDataFromFile(full), (std::vector<unsigned char>{0, 1, 2, 255}));
    // With a root that does not exist, x.bin can be found only through the absolute search path.
    files->setResourceRoot("/nonexistent-root");
    files->addSearchPath((rootPath() / "deep").string());
    EXPECT_EQ(files->fullPathForFilename("x.bin"), (rootPath() / "deep/x.bin").string());
}

TEST_F(FileUtilsTest, FoldersAreNotFiles) {
    put("res/dir/inner.txt", "x");
    auto* files = fe::FileUtils::getInstance();
    files->setSearchPaths({"res"});
    EXPECT_FALSE(files->isFileExist("dir"));
    EXPECT_TRUE(files->getDataFromFile("dir").empty());
}

TEST_F(FileUtilsTest, WritingMakesFoldersAndFailureIsReported) {
    auto* files = fe::FileUtils::getInstance();
    std::string target = (rootPath() / "w/x/y.txt").string();
    EXPECT_TRUE(files->writeStringToFile("hello", target));
    EXPECT_EQ(files->getStringFromFile(target), "hello");

    fe::test::LogRecorder log;
    // A plain file stands where a folder is needed, so blocker/y.txt cannot be created.
    put("blocker", "a file, not a folder");
    EXPECT_FALSE(files->writeStringToFile("x", (rootPath() / "blocker/y.txt").string()));
    EXPECT_EQ(log.countMentioning("blocker/y.txt"), 1u);
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlash) {
    auto* files = fe::FileUtils::getInstance();
    // The path belongs to the shared instance, so it is kept and put back for later tests.
    std::string saved = files->getWritablePath();
    files->setWritablePath("/tmp/somewhere");
    EXPECT_EQ(files->getWritablePath(), "/tmp/somewhere/");
    files->setWritablePath(saved);
    EXPECT_EQ(files->getWritablePath().back(), '/');
}

}  // namespace

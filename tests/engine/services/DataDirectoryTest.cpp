#include "AnalyticsRecord.h"
#include "CapturedLog.h"
#include "DataDirectory.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

size_t linesWith(const CapturedLog& log, const std::string& part) {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A data folder given as the path of a file cannot be made; every file of the game asks for
// it, yet the log says so once for that folder.
TEST(DataDirectory, AFolderThatCannotBeMadeIsReportedOnce) {
    ScopedTempDir dir;
    const std::string blocker = dir.file("not-a-folder");
    std::ofstream(blocker) << "x";
    CapturedLog log;
    fe::DataDirectory::set(blocker);
    for (int i = 0; i < 20; ++i) {
        fe::DataDirectory::file("UserDefault.sqlite");
        fe::AnalyticsRecord::write("usage", "logEvent", nlohmann::json::array());
    }
    EXPECT_EQ(linesWith(log, "DataDirectory: cannot create"), 1u);
    EXPECT_EQ(linesWith(log, "Analytics: cannot write"), 1u);

    const std::string other = dir.file("another-file");
    std::ofstream(other) << "x";
    fe::DataDirectory::set(other);
    fe::AnalyticsRecord::write("usage", "logEvent", nlohmann::json::array());
    EXPECT_EQ(linesWith(log, "DataDirectory: cannot create"), 2u);
    EXPECT_EQ(linesWith(log, "Analytics: cannot write"), 2u);
    fe::DataDirectory::set("");
}

}  // namespace

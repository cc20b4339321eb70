// The suite's own case names, as the test command prints them.
#include "ShellCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

TEST(TestNames, EveryCaseIsNamedInWordsNotByItsNumberOrItsBytes) {
    const std::string ctest = (std::filesystem::path(FE_CMAKE).parent_path() / "ctest").string();
    ShellOutcome list = runShell(ctest + " -N --test-dir " FE_BINARY_DIR);
    ASSERT_EQ(list.status, 0) << list.output;
    const std::string& listing = list.output;
    // "Suite/Fixture.Case/3  # GetParam() = 40-byte object <8D-D7 ...>" changed with every
    // build and told nothing.
    const std::regex name(R"(Test +#\d+: (\S+)(.*))");
    for (std::sregex_iterator it(listing.begin(), listing.end(), name), end; it != end; ++it) {
        const std::string test = (*it)[1], rest = (*it)[2];
        EXPECT_TRUE(rest.empty()) << test << rest;
        EXPECT_FALSE(std::regex_search(test, std::regex(R"(/\d+$)"))) << test;
    }
    // The listing is the one read: this very case is in it.
    EXPECT_NE(listing.find(": TestNames.EveryCaseIsNamedInWordsNotByItsNumberOrItsBytes\n"),
              std::string::npos)
        << listing;
}

}  // namespace

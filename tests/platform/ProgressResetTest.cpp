/*
 * Runs a progress reset against a throwaway data folder and checks the outcome, the printed text
 * and the files left behind. The fixture points DataDirectory at its temporary folder and puts a
 * store and its journal there. Each run feeds the answer through an in-memory input stream and
 * collects the output from another. What was moved is then found by looking for ".reset-" in the
 * folder's file names.
 */
#include "DataDirectory.h"
#include "ProgressReset.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Outcome = fe::ProgressReset::Outcome;

class ProgressResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fe::DataDirectory::set(dir.path());
        std::ofstream(dir.file("UserDefault.sqlite")) << "the store";
        std::ofstream(dir.file("UserDefault.sqlite-wal")) << "its last writes";
    }
    // The folder is set through a static call and so outlives the fixture. TearDown runs before
    // `dir` is destroyed, so the setting stops naming this folder while it still exists.
    void TearDown() override { fe::DataDirectory::set(""); }
    // Runs with `answer` typed on the "terminal"; returns what it printed.
    std::string run(bool confirmed, bool interactive, const std::string& answer, Outcome& outcome) {
        // The extra byte is the string's own terminator. It keeps the buffer from having size zero
        // for an empty answer, which fmemopen may refuse. Mode "r" does not write, so casting away
        // const is harmless.
        std::FILE* in = fmemopen(const_cast<char*>(answer.data()), answer.size() + 1, "r");
        char* printed = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&printed, &size);
        outcome = fe::ProgressReset::run(confirmed, interactive, in, out);
        std::fclose(in);
        // open_memstream brings `printed` and `size` up to date on a flush or close, so the stream
        // must be closed before the text is copied. The buffer then belongs to the caller, hence
        // the free.
        std::fclose(out);
        std::string text(printed, size);
        std::free(printed);
        return text;
    }
    std::vector<std::string> setAside() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".reset-") != std::string::npos)
                names.push_back(e.path().filename().string());
        // Directory order is unspecified. The first test reads the first sorted name as the store,
        // so the store's new name must sort ahead of the journal's. A name with "-wal" before
        // ".reset-" would break that, as '-' comes before '.' in ASCII.
        std::sort(names.begin(), names.end());
        return names;
    }
    ScopedTempDir dir;
};

TEST_F(ProgressResetTest, AskedOnATerminalOnlyAYesMovesTheStoreAsideWithItsJournal) {
    Outcome outcome;
    std::string said = run(false, true, "n\n", outcome);
    EXPECT_EQ(outcome, Outcome::Declined);
    EXPECT_NE(said.find("[y/N]"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(dir.file("UserDefault.sqlite")));
    EXPECT_TRUE(setAside().empty());

    said = run(false, true, "y\n", outcome);
    EXPECT_EQ(outcome, Outcome::Reset);
    EXPECT_EQ(fe::ProgressReset::exitStatus(outcome), 0);
    EXPECT_FALSE(fs::exists(dir.file("UserDefault.sqlite")));
    EXPECT_FALSE(fs::exists(dir.file("UserDefault.sqlite-wal")));
    auto aside = setAside();
    ASSERT_EQ(aside.size(), 2u);
    // Kept whole, never deleted.
    std::ifstream kept(dir.file(aside[0]));
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the store");
    // The player is told the new name of the store, so it can be found again.
    EXPECT_NE(said.find(aside[0]), std::string::npos) << said;
}

TEST_F(ProgressResetTest, WithoutATerminalItNeedsYesAndTwoResetsKeepBothStores) {
    Outcome outcome;
    // The stream holds a "y", yet with `interactive` false it does not count as consent; only
    // `confirmed` does.
    run(false, false, "y\n", outcome);
    EXPECT_EQ(outcome, Outcome::Refused);
    EXPECT_EQ(fe::ProgressReset::exitStatus(outcome), 2);
    EXPECT_TRUE(fs::exists(dir.file("UserDefault.sqlite")));

    run(true, false, "", outcome);
    EXPECT_EQ(outcome, Outcome::Reset);
    // Only the store is written again, without a journal. The first reset moved two files and this
    // one moves one, which makes three. The two resets follow at once, so the new names must
    // differ even within the same moment.
    std::ofstream(dir.file("UserDefault.sqlite")) << "a second store";
    run(true, false, "", outcome);
    EXPECT_EQ(outcome, Outcome::Reset);
    EXPECT_EQ(setAside().size(), 3u) << "two stores and one journal, none overwritten";
    // The store has just been moved away, so a confirmed run finds nothing to reset and says so
    // with its own outcome.
    run(true, false, "", outcome);
    EXPECT_EQ(outcome, Outcome::Nothing);
}

}  // namespace

/*
 * Opens stores that are damaged, foreign, empty, locked or out of reach and checks what
 * SqliteSettingsBackend::open makes of each. A file it cannot use is renamed with its bytes intact
 * and a fresh store takes its place, while a usable or merely locked file stays where it is. The
 * helpers build and damage files behind the backend's back, so a file is prepared and closed
 * before the backend opens it.
 */
#include "CapturedLog.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Kind = fe::SettingsBackend::Kind;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written
// before a caller opens the file again.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A real store of several pages, closed so that everything sits in the main file.
void makeStore(const std::string& path) {
    auto store = fe::SqliteSettingsBackend::open(path);
    // 300 values of 100 bytes come to at least 30000 bytes, which spreads the table well past the
    // first 4096 bytes that one of the cases below leaves alone.
    for (int i = 0; i < 300; ++i)
        store->write("level_" + std::to_string(i), {Kind::Text, std::string(100, 'a' + i % 26)});
    store->write("coins", {Kind::Integer, "500"});
    ASSERT_TRUE(store->flush());
}

// Results are ignored, so a statement that fails shows up only in the checks of the calling test.
// The connection is closed again to leave no lock behind.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(SqliteSettingsStore, ABrokenFileIsMovedAsideAndTheGameStartsWithDefaults) {
    struct Case {
        const char* name;
        // Leaves a file at the path that open must refuse to use; it starts from an empty folder.
        std::function<void(const std::string& path)> damage;
    };
    const Case cases[] = {
        {"not a database", [](auto& p) { writeAll(p, "this is a text file, not a store\n"); }},
        {"truncated",
         [](auto& p) {
             // Cutting a sound store in half leaves its header in place, but pages it counts on
             // are gone.
             makeStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"header overwritten",
         [](auto& p) {
             makeStore(p);
             std::string bytes = readAll(p);
             // SQLite files begin with a fixed 16-byte signature. The replacement is 16 characters
             // too, so nothing after it shifts.
             bytes.replace(0, 16, "garbage garbage!");
             writeAll(p, bytes);
         }},
        {"pages overwritten",
         [](auto& p) {
             makeStore(p);
             std::string bytes = readAll(p);
             // Damages 8 bytes at 4096, 5096, 6096 and so on, leaving the header readable so that
             // the fault lies deeper in the file. The explicit length is needed because the
             // literal contains zero bytes.
             for (size_t i = 4096; i + 8 < bytes.size(); i += 1000)
                 bytes.replace(i, 8, "\xff\x00\xff\x00\xff\x00\xff\x00", 8);
             writeAll(p, bytes);
         }},
        {"another program's table",
         [](auto& p) { runSql(p.c_str(), "CREATE TABLE settings(name TEXT, colour INTEGER)"); }},
        {"a table that needs a column of its own",
         [](auto& p) {
             // This is a sound database with the expected columns, but owner is NOT NULL without a
             // default. An insert that gives only key, kind and value would fail, so the table
             // cannot be used.
             runSql(p.c_str(),
                    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                    " value TEXT NOT NULL, owner TEXT NOT NULL);"
                    "INSERT INTO settings VALUES('coins', 1, '500', 'someone')");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        std::string path = dir.file("store.sqlite");
        c.damage(path);
        // Taken before open, to compare with the file that was moved aside.
        std::string broken = readAll(path);

        CapturedLog log;
        auto store = fe::SqliteSettingsBackend::open(path);
        ASSERT_TRUE(store);
        // Even where the old file still holds a coins row, as in the last case, the fresh store
        // must not show it.
        EXPECT_FALSE(store->read("coins"));
        ASSERT_FALSE(store->movedAsidePath().empty());
        // rfind with position 0 matches only at the start, so this tests for a prefix.
        EXPECT_EQ(store->movedAsidePath().rfind(path + ".broken-", 0), 0u)
            << store->movedAsidePath();
        EXPECT_TRUE(readAll(store->movedAsidePath()) == broken)
            << "the broken file must be kept as it was";
        EXPECT_TRUE(log.contains("was unreadable")) << c.name;
        EXPECT_TRUE(log.contains(store->movedAsidePath()));

        store->write("coins", {Kind::Integer, "1"});
        ASSERT_TRUE(store->flush());
        // Closes the store before the next open. Assigning directly would open the second
        // connection while the first was still there.
        store.reset();
        store = fe::SqliteSettingsBackend::open(path);
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(store->read("coins")->text, "1");
    }
}

// A later version may add columns; as long as our rows fit, the store is the player's.
TEST(SqliteSettingsStore, ATableWithExtraOptionalColumnsIsUsedInPlace) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    // Here note may be null and since has a default, so a row of key, kind and value still fits,
    // unlike the owner column above.
    runSql(path.c_str(),
           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
           " value TEXT NOT NULL, note TEXT, since INTEGER NOT NULL DEFAULT 0);"
           "INSERT INTO settings VALUES('coins', 1, '500', 'kept', 3)");
    auto store = fe::SqliteSettingsBackend::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsidePath().empty());
    ASSERT_TRUE(store->read("coins"));
    EXPECT_EQ(store->read("coins")->text, "500");
    store->write("lives", {Kind::Integer, "4"});
    EXPECT_TRUE(store->flush());
    store.reset();
    store = fe::SqliteSettingsBackend::open(path);
    ASSERT_TRUE(store->read("lives"));
    EXPECT_EQ(store->read("lives")->text, "4");
}

TEST(SqliteSettingsStore, AnEmptyFileIsAFreshStoreAndStaysWhereItIs) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    // SQLite takes a file of zero bytes as an empty database, so there is nothing to move aside.
    writeAll(path, "");
    auto store = fe::SqliteSettingsBackend::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsidePath().empty());
    store->write("coins", {Kind::Integer, "3"});
    EXPECT_TRUE(store->flush());
}

TEST(SqliteSettingsStore, ASecondBrokenFileGetsItsOwnName) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    std::vector<std::string> aside;
    for (int i = 0; i < 2; ++i) {
        // Both rounds can fall within the same second, so a name made from the time in seconds
        // alone would not keep the two files apart.
        writeAll(path, "garbage " + std::to_string(i));
        auto store = fe::SqliteSettingsBackend::open(path);
        ASSERT_TRUE(store);
        aside.push_back(store->movedAsidePath());
    }
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_EQ(readAll(aside[0]), "garbage 0");
    EXPECT_EQ(readAll(aside[1]), "garbage 1");
}

TEST(SqliteSettingsStore, AStoreLockedByAnotherProgramIsLeftWhereItIs) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    makeStore(path);
    // Exclusive locking keeps even readers out until the holder lets go.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // The locking mode takes hold with the next transaction, and in this mode COMMIT does not give
    // the lock back. The holder keeps it until it is closed.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    CapturedLog log;
    EXPECT_FALSE(fe::SqliteSettingsBackend::open(path, 10));
    // A lock says nothing about the contents; moving the file would take a good store away from
    // the player.
    EXPECT_FALSE(log.contains("was unreadable"));
    EXPECT_TRUE(log.contains("locked"));
    sqlite3_close(holder);

    auto store = fe::SqliteSettingsBackend::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsidePath().empty());
    ASSERT_TRUE(store->read("coins"));
    EXPECT_EQ(store->read("coins")->text, "500");
}

TEST(SqliteSettingsStore, AFolderThatCannotHoldTheFileGivesNoStore) {
    ScopedTempDir dir;
    CapturedLog log;
    // SQLite can create a missing file but not its missing folders, so open has to return null.
    EXPECT_FALSE(fe::SqliteSettingsBackend::open(dir.file("missing/folder/store.sqlite")));
    EXPECT_TRUE(log.contains("cannot open the store"));
}

}  // namespace

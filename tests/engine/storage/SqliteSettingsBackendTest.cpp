/*
 * Follows settings from a write through the pending list and a flush to the SQLite file, then
 * reopens the file to see what arrived. Most tests use the backend directly, and the last two go
 * through the UserDefault singleton. A store must be closed before its file can prove anything,
 * because read also answers from values that are still pending. Tests that touch the singleton or
 * the recorder take their backend and sink out again.
 */
#include "CapturedLog.h"
#include "DataDirectory.h"
#include "EventRecorder.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

namespace {

using Kind = fe::SettingsBackend::Kind;

// The marker keeps a missing key apart from one stored with empty text.
std::string textAt(fe::SqliteSettingsBackend& store, const std::string& key) {
    auto e = store.read(key);
    return e ? e->text : "<missing>";
}

TEST(SqliteSettingsStore, FlushedValuesAndTheirKindsSurviveReopening) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    {
        // The inner block closes this store at its end, so the reads further down come from the
        // file and not from memory.
        auto store = fe::SqliteSettingsBackend::open(path);
        ASSERT_TRUE(store);
        store->write("lives", {Kind::Integer, "4"});
        store->write("music", {Kind::Boolean, "false"});
        store->write("name", {Kind::Text, "Mia"});
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->pendingCount(), 0u);
    }
    auto store = fe::SqliteSettingsBackend::open(path);
    ASSERT_TRUE(store);
    auto lives = store->read("lives");
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives->kind, Kind::Integer);
    EXPECT_EQ(lives->text, "4");
    EXPECT_EQ(store->read("music")->kind, Kind::Boolean);
    EXPECT_EQ(textAt(*store, "name"), "Mia");
    EXPECT_FALSE(store->read("never"));
}

TEST(SqliteSettingsStore, ValuesSetWithoutFlushReachTheFileWhenTheStoreCloses) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    {
        auto store = fe::SqliteSettingsBackend::open(path);
        ASSERT_TRUE(store);
        store->write("coins", {Kind::Integer, "120"});
        // Nothing has been flushed at this point, so the value can reach the file only when the
        // store is destroyed.
        EXPECT_EQ(store->pendingCount(), 1u);
    }
    auto store = fe::SqliteSettingsBackend::open(path);
    EXPECT_EQ(textAt(*store, "coins"), "120");
}

TEST(SqliteSettingsStore, KeysAndValuesAreDataNotSql) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    // Pasted into SQL text, the first pair would end the quoted string and run a statement of its
    // own. The pair with zero bytes is built with explicit lengths, 7 and 9, since a plain literal
    // would stop at "nul".
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"x'); DROP TABLE settings; --", "'; DELETE FROM settings; --"},
        {"quote\"d", "line\nbreak"},
        {"", "empty key"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"\xe4\xb8\x8b\xe8\xbd\xbd", "\xe7\xa7\xaf\xe5\x88\x86"},
    };
    {
        auto store = fe::SqliteSettingsBackend::open(path);
        for (auto& [k, v] : pairs) store->write(k, {Kind::Text, v});
        ASSERT_TRUE(store->flush());
    }
    auto store = fe::SqliteSettingsBackend::open(path);
    for (auto& [k, v] : pairs) EXPECT_EQ(textAt(*store, k), v) << k;
}

TEST(SqliteSettingsStore, ASecondCopyWaitsForTheFileAndLogsInsteadOfFailing) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    auto first = fe::SqliteSettingsBackend::open(path);
    auto second = fe::SqliteSettingsBackend::open(path);
    ASSERT_TRUE(first && second);
    first->write("a", {Kind::Integer, "1"});
    second->write("b", {Kind::Integer, "2"});
    // Two open connections can take turns writing, because neither keeps the write lock after its
    // flush.
    EXPECT_TRUE(first->flush());
    EXPECT_TRUE(second->flush());

    // A third copy holds the write lock: flushing gives up after the busy timeout.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without having to change anything.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    CapturedLog log;
    first->write("a", {Kind::Integer, "3"});
    EXPECT_FALSE(first->flush());
    EXPECT_TRUE(log.contains("is busy (another copy of the game?)"));
    // A failed flush must keep its values, or the change would be lost while the file was busy.
    EXPECT_EQ(first->pendingCount(), 1u);
    EXPECT_EQ(textAt(*first, "a"), "3");  // still readable while pending

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // No new write comes before this, so it is the value kept from the failed flush that goes out.
    EXPECT_TRUE(first->flush());
    EXPECT_TRUE(log.contains("writable again"));
    first.reset();
    second.reset();

    auto reopened = fe::SqliteSettingsBackend::open(path);
    // Each store wrote only its own key. Had a flush replaced the whole table, the later one from
    // the first store would have removed "b".
    EXPECT_EQ(textAt(*reopened, "a"), "3");
    EXPECT_EQ(textAt(*reopened, "b"), "2");
}

TEST(SqliteSettingsStore, UserDefaultRecordsEveryWriteAsAnEvent) {
    std::vector<nlohmann::json> events;
    int sink = fe::EventRecorder::addSink([&](const nlohmann::json& e) { events.push_back(e); });
    auto& store = fe::UserDefault::getInstance();
    // A memory backend is enough here, as the events are under test and not the file.
    store.setBackend(std::make_unique<fe::MemorySettingsBackend>());
    store.setIntegerForKey("coins", 7);
    store.setBoolForKey("music", true);
    store.flush();
    // Removed before the backend is taken out, so that only the two sets and the flush can be
    // counted.
    fe::EventRecorder::removeSink(sink);
    store.setBackend(nullptr);

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["type"], "store_set");
    EXPECT_EQ(events[0]["key"], "coins");
    EXPECT_EQ(events[0]["kind"], "integer");
    // Values are recorded as text whatever their kind, so the number 7 arrives as "7" and true as
    // "true".
    EXPECT_EQ(events[0]["value"], "7");
    EXPECT_EQ(events[1]["value"], "true");
    EXPECT_EQ(events[2]["type"], "store_flush");
    EXPECT_EQ(events[2]["ok"], true);
}

TEST(SqliteSettingsStore, TheGameStoreLivesInTheDataFolder) {
    ScopedTempDir dir;
    // The folder has to be set before the install call, which puts the store there.
    fe::DataDirectory::set(dir.path());
    ASSERT_TRUE(fe::SqliteSettingsBackend::installInDataDirectory());
    auto& store = fe::UserDefault::getInstance();
    store.setIntegerForKey("checkin", 1141105);
    EXPECT_TRUE(store.isDirty());
    store.flush();
    EXPECT_FALSE(store.isDirty());
    // Lets go of the file before it is opened again below and before the temporary folder is
    // removed.
    store.setBackend(nullptr);
    fe::DataDirectory::set("");

    // Reads past UserDefault, straight from the file, which proves its name and place as well as
    // the value.
    auto reopened = fe::SqliteSettingsBackend::open(dir.file(fe::SqliteSettingsBackend::kFileName));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(textAt(*reopened, "checkin"), "1141105");
}

}  // namespace

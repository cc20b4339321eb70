#pragma once
#include "SettingsBackend.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace fe {

// The settings store on disk: one SQLite file, table settings(key, kind, value).
//
// The file runs in WAL mode with synchronous=FULL: every commit appends to the log and
// syncs it before returning, so a finished flush survives a crash or a power loss, and
// a second copy of the game can read while this one writes. (synchronous=NORMAL would
// be faster but may lose the last commits on power loss.)
//
// Reads come from memory (the whole table is loaded at open); writes wait in memory
// until flush() writes them in one transaction. Keys and values only ever reach SQL as
// bound parameters.
class SqliteSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";
    static constexpr int kDefaultBusyTimeoutMs = 100;

    // Opens or creates the store at path. A file that is corrupt, truncated or not a
    // store is renamed to "<path>.broken-YYYYMMDD-HHMMSS" (kept, never deleted) and a
    // fresh store starts. Returns nullptr (after logging) when no file can be opened, or
    // when the file cannot be read now (locked by another program): it is left untouched.
    static std::unique_ptr<SqliteSettingsBackend> open(const std::string& path,
                                                       int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Opens the store in the data folder and installs it in UserDefault; on failure the
    // store stays in memory for this run. Returns whether the file is in use.
    static bool installInDataDirectory();

    // Writes what is still pending.
    ~SqliteSettingsBackend() override;

    std::optional<Entry> read(const std::string& key) override;
    void write(const std::string& key, const Entry& entry) override;
    // False while another copy of the game holds the file; the values stay pending.
    bool flush() override;

    const std::string& path() const { return _path; }
    // Where a broken file found at open was moved; empty when there was none.
    const std::string& movedAsidePath() const { return _movedAside; }
    size_t pendingCount() const { return _pending.size(); }

private:
    SqliteSettingsBackend(sqlite3* db, std::string path, std::string movedAside);
    // SQLITE_DONE when every row was read.
    int load();
    bool writePending();

    sqlite3* _db;
    std::string _path;
    std::string _movedAside;
    std::map<std::string, Entry> _values;
    std::map<std::string, Entry> _pending;
    bool _busyLogged = false;
    std::chrono::steady_clock::time_point _retryAfter{};
};

}  // namespace fe

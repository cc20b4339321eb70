/*
 * Serves settings from two in-memory maps and keeps them in one SQLite table. Opening checks the
 * file, prepares it and loads the rows into _values; a file judged broken is renamed and the open
 * is tried once more on a fresh one. From then on a read looks only in _values, while a write goes
 * to both _values and _pending. flush() sends _pending to the file in one transaction and clears
 * it only after the commit, so a failed flush can be repeated. The destructor makes a last flush
 * before it closes the connection.
 */
#include "SqliteSettingsBackend.h"

#include "Clock.h"
#include "DataDirectory.h"
#include "Log.h"
#include "UserDefault.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fe {

namespace {

namespace fs = std::filesystem;

constexpr auto kBusyRetryPause = std::chrono::seconds(1);

// Runs one statement to the end; the first column of each row lands in rows.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // A NULL column comes back as a null pointer, from which a std::string must not be
            // built.
            rows->emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    // A finished statement ends in SQLITE_DONE; folding it into SQLITE_OK gives callers a single
    // success value to test.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isBroken(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// What opening found. Only a file that is plainly not a sound store is moved aside: one
// that merely could not be read now (locked by another program, an I/O error) may hold
// the player's progress and stays where it is.
struct Verdict {
    enum { Sound, Broken, Unavailable } state = Sound;
    std::string why;
};

Verdict broken(std::string why) {
    return {Verdict::Broken, std::move(why)};
}

// Must run while db is still open. The message is copied into the verdict because open() closes
// the connection before it logs the reason.
Verdict failed(sqlite3* db, int rc) {
    return {isBroken(rc) ? Verdict::Broken : Verdict::Unavailable, sqlite3_errmsg(db)};
}

// Checks the file and makes a sound store ready for use.
Verdict prepareStore(sqlite3* db) {
    std::vector<std::string> rows;
    int rc = run(db, "PRAGMA quick_check", &rows);
    if (rc != SQLITE_OK) return failed(db, rc);
    // The check reports damage as rows of text while the statement itself succeeds, so rc alone
    // does not prove the file sound; a sound one answers with the single row "ok".
    if (rows.empty() || rows.front() != "ok")
        return broken(rows.empty() ? "integrity check gave no answer" : rows.front());
    // A settings table that lacks our columns, or that refuses our rows because it needs a
    // column of its own, belongs to some other program: it is moved aside whole, never
    // changed. Extra columns that may stay empty are another version's and do no harm.
    rows.clear();
    rc =
        run(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'", &rows);
    if (rc != SQLITE_OK) return failed(db, rc);
    if (!rows.empty()) {
        // The probe is prepared but never stepped: naming a column the table lacks already fails
        // there with SQLITE_ERROR. Finalizing the null statement left by a failed prepare does
        // nothing, so sqlite3_errmsg still describes the prepare.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc == SQLITE_ERROR)
            return broken(std::string("not a settings store: ") + sqlite3_errmsg(db));
        if (rc != SQLITE_OK) return failed(db, rc);
        rows.clear();
        // Lists columns that would make our INSERT fail, since it fills only key, kind and value.
        // A column "owner TEXT NOT NULL" without a default is returned here; "owner TEXT" is not.
        rc = run(db,
                 "SELECT name FROM pragma_table_info('settings') WHERE \"notnull\" AND "
                 "dflt_value IS NULL AND pk = 0 AND name NOT IN ('key', 'kind', 'value')",
                 &rows);
        if (rc != SQLITE_OK) return failed(db, rc);
        if (!rows.empty())
            return broken("not a settings store: its settings table requires the column " +
                          rows.front());
    }
    rows.clear();
    rc = run(db, "PRAGMA journal_mode=WAL", &rows);
    if (isBroken(rc)) return failed(db, rc);
    if (rc != SQLITE_OK || rows.empty() || rows.front() != "wal")
        log("UserDefault: could not switch the store to WAL (%s); using its own journal",
            sqlite3_errmsg(db));
    // This setting belongs to the connection and is not saved in the file, so it has to be made at
    // each open.
    rc = run(db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return failed(db, rc);
    rc = run(db,
             "CREATE TABLE IF NOT EXISTS settings("
             "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value TEXT NOT NULL)");
    if (isBroken(rc)) return failed(db, rc);
    // Not decisive yet: if the table is really missing, the prepare in load() fails next and
    // open() returns nullptr without moving the file.
    if (rc != SQLITE_OK)
        log("UserDefault: cannot create the settings table: %s", sqlite3_errmsg(db));
    return {};
}

std::string asideName(const std::string& path) {
    std::tm t = Clock::localTime();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    std::string base = path + ".broken-" + stamp;
    std::string name = base;
    std::error_code ec;
    // A rename can replace an existing target, so a free name is sought to keep earlier broken
    // files: base, then base-2, then base-3.
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Renames the store and its journal files; returns the new name, empty on failure.
std::string moveAside(const std::string& path) {
    std::string aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        log("UserDefault: cannot move the broken store %s aside: %s", path.c_str(),
            ec.message().c_str());
        return {};
    }
    // The journals follow under the same new name. One left behind could be taken for the fresh
    // database's own, and the moved file would lack the commits that only its log holds.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

// Inverse of kindColumn(). The numbers are stored in the file, so changing one would change the
// type of rows already written. An unknown number, say 7, reads as Text.
SettingsBackend::Kind kindFromColumn(int value) {
    switch (value) {
        case 0:
            return SettingsBackend::Kind::Integer;
        case 1:
            return SettingsBackend::Kind::Boolean;
        default:
            return SettingsBackend::Kind::Text;
    }
}

int kindColumn(SettingsBackend::Kind kind) {
    switch (kind) {
        case SettingsBackend::Kind::Integer:
            return 0;
        case SettingsBackend::Kind::Boolean:
            return 1;
        case SettingsBackend::Kind::Text:
            return 2;
    }
    return 2;
}

}  // namespace

SqliteSettingsBackend::SqliteSettingsBackend(sqlite3* db, std::string path, std::string movedAside)
    : _db(db), _path(std::move(path)), _movedAside(std::move(movedAside)) {}

std::unique_ptr<SqliteSettingsBackend> SqliteSettingsBackend::open(const std::string& path,
                                                                   int busyTimeoutMs) {
    std::string movedAside;
    // The second pass is reached only after a broken file was renamed; SQLITE_OPEN_CREATE then
    // makes an empty database at the same path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the message and has to be
            // closed. Without a handle the text comes from the code alone, and closing null does
            // nothing.
            log("UserDefault: cannot open the store %s: %s", path.c_str(),
                db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, busyTimeoutMs);
        Verdict verdict = prepareStore(db);
        // The store takes over the connection whatever the verdict, so from here on its destructor
        // is what closes db.
        std::unique_ptr<SqliteSettingsBackend> store(
            new SqliteSettingsBackend(db, path, movedAside));
        if (verdict.state == Verdict::Sound) {
            // Reading the rows can still hit damage that the check did not report, so a failed
            // load replaces the verdict.
            int rc = store->load();
            if (rc != SQLITE_DONE) verdict = failed(db, rc);
        }
        if (verdict.state == Verdict::Sound) return store;

        // Closes the file before it is renamed. Nothing is pending yet, so the destructor writes
        // nothing.
        store.reset();
        if (verdict.state == Verdict::Unavailable) {
            log("UserDefault: the store %s cannot be read now (%s); it is left as it is",
                path.c_str(), verdict.why.c_str());
            return nullptr;
        }
        if (attempt > 0) {
            log("UserDefault: a fresh store at %s is unusable too (%s)", path.c_str(),
                verdict.why.c_str());
            return nullptr;
        }
        movedAside = moveAside(path);
        // With the broken file still in place, a second pass would only meet it again.
        if (movedAside.empty()) return nullptr;
        log("UserDefault: the store %s was unreadable (%s); moved it to %s and starting with "
            "defaults",
            path.c_str(), verdict.why.c_str(), movedAside.c_str());
    }
    return nullptr;
}

bool SqliteSettingsBackend::installInDataDirectory() {
    auto store = open(DataDirectory::file(kFileName));
    if (!store) {
        log("UserDefault: settings stay in memory for this run");
        return false;
    }
    UserDefault::getInstance().setBackend(std::move(store));
    return true;
}

SqliteSettingsBackend::~SqliteSettingsBackend() {
    if (!_db) return;
    if (!_pending.empty()) {
        // Lifts the pause set by a recent failure; otherwise flush() would return at once without
        // trying.
        _retryAfter = {};
        flush();
    }
    sqlite3_close(_db);
}

int SqliteSettingsBackend::load() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Taking pointer and byte count keeps zero bytes inside a key or value, which a C string
        // would cut off. A null pointer comes with a count of 0.
        auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        int keyBytes = sqlite3_column_bytes(stmt, 0);
        auto* value = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
        int valueBytes = sqlite3_column_bytes(stmt, 2);
        _values[std::string(key ? key : "", static_cast<size_t>(keyBytes))] = {
            kindFromColumn(sqlite3_column_int(stmt, 1)),
            std::string(value ? value : "", static_cast<size_t>(valueBytes))};
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::optional<SettingsBackend::Entry> SqliteSettingsBackend::read(const std::string& key) {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void SqliteSettingsBackend::write(const std::string& key, const Entry& entry) {
    _values[key] = entry;
    // Repeated sets of a key overwrite each other here: three writes before a flush cost one row.
    _pending[key] = entry;
}

bool SqliteSettingsBackend::flush() {
    if (_pending.empty()) return true;
    // While another copy holds the file, retry once a second instead of stalling every frame.
    if (std::chrono::steady_clock::now() < _retryAfter) return false;
    if (!writePending()) {
        _retryAfter = std::chrono::steady_clock::now() + kBusyRetryPause;
        return false;
    }
    if (_busyLogged) log("UserDefault: the store is writable again; pending values written");
    _busyLogged = false;
    _pending.clear();
    return true;
}

bool SqliteSettingsBackend::writePending() {
    // IMMEDIATE takes the write lock at the start, so another writer shows up as SQLITE_BUSY here,
    // after the busy timeout, and not halfway through the rows.
    int rc = run(_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_BUSY) {
            // Logged once per busy spell; flush() clears the flag after the next success.
            if (!_busyLogged)
                log("UserDefault: the store %s is busy (another copy of the game?); %zu values "
                    "wait for the next flush",
                    _path.c_str(), _pending.size());
            _busyLogged = true;
        } else {
            log("UserDefault: cannot start writing the store: %s", sqlite3_errmsg(_db));
        }
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(_db,
                            "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)",
                            -1, &stmt, nullptr);
    // A failed prepare also leaves rc unequal to SQLITE_OK, so the loop is skipped and control
    // falls through to the rollback.
    for (auto it = _pending.begin(); rc == SQLITE_OK && it != _pending.end(); ++it) {
        // SQLITE_STATIC makes SQLite use the bytes in place. They belong to _pending, which must
        // not change until the statement is finalized.
        sqlite3_bind_text(stmt, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, kindColumn(it->second.kind));
        sqlite3_bind_text(stmt, 3, it->second.text.data(), static_cast<int>(it->second.text.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // A stepped statement accepts new bindings only after a reset.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) rc = run(_db, "COMMIT");
    if (rc != SQLITE_OK) {
        // Logged before the ROLLBACK, which would replace the connection's last error message.
        log("UserDefault: writing the store failed: %s", sqlite3_errmsg(_db));
        run(_db, "ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace fe

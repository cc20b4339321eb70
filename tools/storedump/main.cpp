// Prints what a settings store holds, one {"key", "kind", "value"} JSON line a value, in
// key order. The file is opened read-only: a store still in use by the game, or a broken
// one kept aside, is looked at without being changed.
//
//   storedump DATA_DIR_OR_STORE_FILE
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
const char* kindName(int kind) {
    switch (kind) {
        case 0:
            return "integer";
        case 1:
            return "boolean";
        default:
            return "text";
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR_OR_STORE_FILE\n", argv[0]);
        return 2;
    }
    std::string path = argv[1];
    if (std::filesystem::is_directory(path)) path += "/UserDefault.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return 1;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings ORDER BY key", -1, &stmt,
                                nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = [&](int column) {
            auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
            return std::string(bytes ? bytes : "",
                               static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
        };
        nlohmann::json line = {
            {"key", text(0)}, {"kind", kindName(sqlite3_column_int(stmt, 1))}, {"value", text(2)}};
        std::puts(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        rc = SQLITE_OK;
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) std::fprintf(stderr, "%s: %s\n", path.c_str(), sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok ? 0 : 1;
}

/*
 * Moves the settings store out of the way by renaming it, after a yes from the caller or the
 * terminal. run picks the new name through asideName before it asks, so that the question can show
 * it. The main file moves first, then the journal files that exist.
 */
#include "ProgressReset.h"

#include "DataDirectory.h"
#include "Log.h"
#include "SqliteSettingsBackend.h"

#include <ctime>
#include <filesystem>

namespace fe {

namespace fs = std::filesystem;

std::string ProgressReset::asideName(const std::string& store) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = store + ".reset-" + stamp;
    std::string name = base;
    std::error_code ec;
    // The first free name wins: with base and base-2 both taken, the loop ends at base-3.
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

ProgressReset::Outcome ProgressReset::run(bool confirmed, bool interactive, std::FILE* in,
                                          std::FILE* out) {
    const std::string store = DataDirectory::file(SqliteSettingsBackend::kFileName);
    std::error_code ec;
    if (!fs::exists(store, ec)) {
        std::fprintf(out, "No progress to reset in %s\n", DataDirectory::path().c_str());
        return Outcome::Nothing;
    }
    const std::string aside = asideName(store);
    if (!confirmed) {
        if (!interactive) {
            std::fprintf(out, "--reset-progress asks first; without a terminal, --yes answers\n");
            return Outcome::Refused;
        }
        std::fprintf(out,
                     "Reset all progress (levels, stars, lives, coins, boosters)?\n"
                     "The store is kept as %s\n[y/N] ",
                     aside.c_str());
        std::fflush(out);
        char answer[16] = {};
        // End of input and an empty line count as no; only the first character matters, so "y" and
        // "Yes" both pass.
        if (!std::fgets(answer, sizeof answer, in) || (answer[0] != 'y' && answer[0] != 'Y')) {
            std::fprintf(out, "Nothing changed\n");
            return Outcome::Declined;
        }
    }
    // When this first move fails, the journals have not been touched either.
    fs::rename(store, aside, ec);
    if (ec) {
        log("Reset: cannot move %s aside: %s", store.c_str(), ec.message().c_str());
        return Outcome::Failed;
    }
    // The store's journal goes with it: it may hold its last writes.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        // The suffix follows the whole new name, because SQLite looks for a journal under the
        // database's name plus the suffix.
        if (fs::exists(store + suffix, ignored))
            fs::rename(store + suffix, aside + suffix, ignored);
    }
    std::fprintf(out, "Progress reset; the old store is kept as %s\n", aside.c_str());
    return Outcome::Reset;
}

int ProgressReset::exitStatus(Outcome outcome) {
    switch (outcome) {
        case Outcome::Failed:
            return 1;
        case Outcome::Refused:
            return 2;
        // Declining, or having nothing to reset, ends the program as a success.
        default:
            return 0;
    }
}

}  // namespace fe

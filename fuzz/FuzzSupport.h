#pragma once
// Shared by the fuzz targets: quiet logs, a scratch resource folder the loaders read from,
// and a check that stops the run (as a crash the fuzzer reports) when an invariant breaks.
#include "FileUtils.h"
#include "Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Log lines would drown the fuzzer's own output; they are read nowhere.
inline void quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    fe::setLogToStderr(false);
}

// A folder of this process that the file-reading loaders are pointed at; removed at exit.
// It lies in memory where the system offers it: on a disk, rewriting a file by truncation
// flushes it at every close, which made the file-reading targets a hundred times slower.
inline const std::string& scratch() {
    struct Folder {
        Folder() {
            std::error_code ec;
            const std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec)
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            std::string pattern = (root / "fondelia-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

inline void writeScratch(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path path = std::filesystem::path(scratch()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The scratch folder as the only place resources are found, caches forgotten.
inline void useScratchResources() {
    fe::FileUtils* files = fe::FileUtils::getInstance();
    files->setResourceRoot(scratch());
    files->setSearchPaths({""});
    files->purgeCachedEntries();
}

// A broken invariant is a finding: say which, and stop like a crash.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// Splits an input into parts at a line holding only "====", so one input can carry
// several files.
inline std::string_view part(std::string_view all, int index) {
    constexpr std::string_view kCut = "\n====\n";
    for (int i = 0; i < index; ++i) {
        size_t cut = all.find(kCut);
        if (cut == std::string_view::npos) return {};
        all.remove_prefix(cut + kCut.size());
    }
    return all.substr(0, all.find(kCut));
}

// A command line carried in an input, one argument a line, after the program's name.
inline std::vector<std::string> arguments(std::string_view lines) {
    std::vector<std::string> args{"fondelia"};
    while (!lines.empty()) {
        size_t end = lines.find('\n');
        args.emplace_back(lines.substr(0, end));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return args;
}

}  // namespace fuzz

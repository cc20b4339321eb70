#include "LogFile.h"

#include "Log.h"

#include <filesystem>

namespace fe {

LogFile::LogFile(const std::string& path) {
    // The oldest kept run makes way; each later one moves one place down.
    for (int n = kRunsKept - 1; n >= 1; --n) {
        const std::string older = path + "." + std::to_string(n);
        const std::string newer = n == 1 ? path : path + "." + std::to_string(n - 1);
        std::error_code ec;
        if (std::filesystem::exists(newer, ec)) std::filesystem::rename(newer, older, ec);
    }
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        log("Log: cannot write '%s'", path.c_str());
        return;
    }
    _sink = addLogSink([this](const std::string& line) {
        std::fputs(line.c_str(), _file);
        std::fputc('\n', _file);
        std::fflush(_file);  // a crash still leaves every line before it
    });
}

LogFile::~LogFile() {
    if (_sink >= 0) removeLogSink(_sink);
    if (_file) std::fclose(_file);
}

}  // namespace fe

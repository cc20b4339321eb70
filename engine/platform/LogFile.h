#pragma once
#include <cstdio>
#include <string>

namespace fe {

// Keeps every log line of this run in a file (the data folder's "fondelia.log"), so a
// player's bug report can carry what happened. The file starts afresh with each run;
// the runs before it are kept as "fondelia.log.1" (the last) and "fondelia.log.2".
class LogFile {
public:
    // How many runs' logs are kept, this one included.
    static constexpr int kRunsKept = 3;

    // Logs and stays closed when the file cannot be written.
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

private:
    std::FILE* _file = nullptr;
    int _sink = -1;
};

}  // namespace fe

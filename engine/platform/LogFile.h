#pragma once
#include <cstdio>
#include <string>

namespace fe {

// Keeps every log line of this run in a file (the data folder's "fondelia.log"), so a
// player's bug report can carry what happened. The file starts afresh with each run.
class LogFile {
public:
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

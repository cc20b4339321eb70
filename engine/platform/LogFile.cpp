#include "LogFile.h"

#include "Log.h"

namespace fe {

LogFile::LogFile(const std::string& path) {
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

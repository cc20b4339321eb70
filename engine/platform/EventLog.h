#pragma once
#include <cstdio>
#include <string>

namespace fe {

// Writes what happens in a run as JSON lines, each with the virtual time "t": every
// event of the EventRecorder (store writes, host messages, analytics, audio) and every
// log line as {"type": "log", "line": ...}.
class EventLog {
public:
    // Logs and stays closed when the file cannot be written.
    explicit EventLog(const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    bool isOpen() const { return _file != nullptr; }

private:
    void write(const std::string& line);

    std::FILE* _file = nullptr;
    int _eventSink = -1, _logSink = -1;
};

}  // namespace fe

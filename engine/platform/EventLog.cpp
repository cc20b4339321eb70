/*
 * Copies recorder events and log lines into one file, one JSON object per line. The constructor
 * opens the file and only then registers two sinks, which both end in write; the destructor takes
 * them away again. Both kinds of line are stamped from the director's virtual time.
 */
#include "EventLog.h"

#include "Director.h"
#include "EventRecorder.h"
#include "Log.h"

#include <cmath>
#include <filesystem>

namespace fe {
namespace {
// Frames add up float steps; microseconds are plenty and read better.
double eventTime() {
    return std::round(Director::getInstance().getVirtualTime() * 1e6) / 1e6;
}
}  // namespace

EventLog::EventLog(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        log("Events: cannot write '%s'", path.c_str());
        return;
    }
    EventRecorder::setTimeProvider(eventTime);
    _eventSink = EventRecorder::addSink([this](const nlohmann::json& event) {
        // Bytes that are not valid UTF-8 are replaced, where the library's default would throw.
        write(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
    _logSink = addLogSink([this](const std::string& line) {
        nlohmann::json event = {{"t", eventTime()}, {"type", "log"}, {"line", line}};
        write(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
}

EventLog::~EventLog() {
    // The sinks hold this object's pointer, so they go before the file closes. An id of -1 means
    // none was registered.
    if (_eventSink >= 0) EventRecorder::removeSink(_eventSink);
    if (_logSink >= 0) removeLogSink(_logSink);
    if (_file) std::fclose(_file);
}

void EventLog::write(const std::string& line) {
    if (!_file) return;
    std::fputs(line.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file);  // a crash still leaves every event before it
}

}  // namespace fe

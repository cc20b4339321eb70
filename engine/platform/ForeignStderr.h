#pragma once
#include <functional>

namespace fe {

// Libraries under SDL print their own complaints to stderr: ALSA nine lines when there is
// no sound card, Wayland one when there is no session. Those lines say nothing our one
// log line does not, so while `work` runs they are set aside: they reach the log's sinks
// (the log file, a run's events) as "SOURCE: line", not the terminal, while our own log
// lines still show there in their order.
class ForeignStderr {
public:
    static void routeToLog(const char* source, const std::function<void()>& work);
};

}  // namespace fe

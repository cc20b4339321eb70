#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace fe {

// The process-wide stream of things that happened (store writes, analytics calls, host
// messages). The headless runner writes it as JSON lines; tests read it through a sink.
// Each event is {"t": virtual seconds, "type": type, ...fields}.
class EventRecorder {
public:
    using Sink = std::function<void(const nlohmann::json& event)>;
    using TimeProvider = std::function<double()>;

    // Fields that are not an object are kept under "value".
    static void record(const std::string& type, nlohmann::json fields = nlohmann::json::object());

    // Returns an id for removeSink. A sink may add or remove sinks while it runs.
    static int addSink(Sink sink);
    static void removeSink(int id);

    // Where "t" comes from; the runner sets the director's virtual time. Without one, 0.
    static void setTimeProvider(TimeProvider provider);
};

}  // namespace fe

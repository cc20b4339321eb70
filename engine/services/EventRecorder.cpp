/*
 * Fans each recorded event out to the registered sinks, on the thread that recorded it. Sinks,
 * clock and id counter sit in one state behind a mutex.
 */
#include "EventRecorder.h"

#include <map>
#include <mutex>

namespace fe {

namespace {
struct RecorderState {
    std::mutex mutex;
    std::map<int, EventRecorder::Sink> sinks;
    EventRecorder::TimeProvider time;
    int nextId = 1;
};
RecorderState& state() {
    // Never destroyed: an event recorded during static destruction must find it.
    static auto* s = new RecorderState;
    return *s;
}
}  // namespace

void EventRecorder::record(const std::string& type, nlohmann::json fields) {
    auto& s = state();
    std::map<int, Sink> sinks;
    TimeProvider time;
    {
        // Sinks and clock are called on copies after the lock is released: the mutex is not
        // recursive, so a sink calling addSink() or record() would otherwise deadlock. With no
        // sinks the event is never built.
        std::lock_guard lock(s.mutex);
        if (s.sinks.empty()) return;
        sinks = s.sinks;
        time = s.time;
    }
    nlohmann::json event = nlohmann::json::object();
    event["t"] = time ? time() : 0.0;
    event["type"] = type;
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items())
            if (k != "t" && k != "type") event[k] = std::move(v);
    } else if (!fields.is_null()) {
        event["value"] = std::move(fields);
    }
    for (auto& [id, sink] : sinks) sink(event);
}

int EventRecorder::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void EventRecorder::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void EventRecorder::setTimeProvider(TimeProvider provider) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.time = std::move(provider);
}

}  // namespace fe

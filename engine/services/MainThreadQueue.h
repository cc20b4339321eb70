#pragma once
#include <cstddef>
#include <functional>

namespace fe {

// Hands work from other threads (HTTP completions) to the main thread. The director
// drains it once a frame.
class MainThreadQueue {
public:
    // Any thread. The task runs on the main thread at a later drain().
    static void post(std::function<void()> task);
    // Main thread only. Runs the tasks posted before this call, in order; tasks they
    // post run at the next drain, so a task that re-posts itself cannot stall a frame.
    static void drain();
    static size_t pendingCount();
};

}  // namespace fe

/*
 * Collects tasks from any thread in one mutex-guarded list and runs them on the thread that calls
 * drain().
 */
#include "MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace fe {

namespace {
struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};
QueueState& state() {
    // Never destroyed: a worker thread may still post while the process exits.
    static auto* s = new QueueState;
    return *s;
}
}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.tasks.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    auto& s = state();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(s.mutex);
        // The swap empties the shared list, and the tasks run unlocked so that they may call
        // post() themselves. If one of three tasks posts a fourth, this drain runs three and
        // leaves one.
        batch.swap(s.tasks);
    }
    for (auto& task : batch) task();
}

size_t MainThreadQueue::pendingCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.tasks.size();
}

}  // namespace fe

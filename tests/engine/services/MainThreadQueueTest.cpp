/*
 * Checks the two static services that other tests lean on: a queue that holds tasks until the main
 * thread drains it, and a recorder that hands each event to its sinks. Both keep state for the
 * whole process, so the tests empty the queue, remove their sinks and clear the time provider.
 */
#include "EventRecorder.h"
#include "MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MainThreadQueue, TasksPostedFromOtherThreadsRunInOrderAtTheNextDrain) {
    std::vector<int> ran;
    std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            fe::MainThreadQueue::post([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    // After the join all 100 posts are done, so an empty list proves that posting alone runs
    // nothing.
    worker.join();
    EXPECT_TRUE(ran.empty());
    fe::MainThreadQueue::drain();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadQueue, ATaskThatPostsAnotherWaitsForTheNextDrain) {
    int runs = 0;
    // The lambda refers to the variable that holds it, so each run queues one more; a drain that
    // also ran new tasks would never end.
    std::function<void()> again = [&] {
        ++runs;
        fe::MainThreadQueue::post(again);
    };
    fe::MainThreadQueue::post(again);
    fe::MainThreadQueue::drain();
    EXPECT_EQ(runs, 1);
    fe::MainThreadQueue::drain();
    EXPECT_EQ(runs, 2);
    fe::MainThreadQueue::post([] {});  // replace the chain's tail
    // The task still queued posts whatever this variable holds when it runs. It now posts an empty
    // one, which the second drain uses up.
    again = [] {};
    fe::MainThreadQueue::drain();
    fe::MainThreadQueue::drain();
    EXPECT_EQ(fe::MainThreadQueue::pendingCount(), 0u);
}

TEST(EventRecorder, EventsCarryTheProvidedTimeAndTheirFields) {
    std::vector<nlohmann::json> seen;
    int id = fe::EventRecorder::addSink([&](const nlohmann::json& e) { seen.push_back(e); });
    fe::EventRecorder::setTimeProvider([] { return 12.5; });
    // A field called type must not replace the event's own name.
    fe::EventRecorder::record("store_set", {{"key", "coins"}, {"type", "ignored"}});
    // A value that is not an object is stored under "value".
    fe::EventRecorder::record("tick", 3);
    fe::EventRecorder::setTimeProvider(nullptr);
    fe::EventRecorder::record("later");
    fe::EventRecorder::removeSink(id);
    fe::EventRecorder::record("unseen");

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (nlohmann::json{{"t", 12.5}, {"type", "store_set"}, {"key", "coins"}}));
    EXPECT_EQ(seen[1]["value"], 3);
    EXPECT_EQ(seen[2]["t"], 0.0);
}

TEST(EventRecorder, ASinkMayRemoveItselfWhileItRuns) {
    int calls = 0;
    int id = 0;
    // The id is captured by reference because it is known only after addSink returns.
    id = fe::EventRecorder::addSink([&](const nlohmann::json&) {
        ++calls;
        fe::EventRecorder::removeSink(id);
    });
    fe::EventRecorder::record("a");
    fe::EventRecorder::record("b");
    EXPECT_EQ(calls, 1);
}

}  // namespace

#include "Random.h"
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using Kind = fe::SettingsBackend::Kind;
constexpr int kSlots = 40;

int intAt(fe::SqliteSettingsBackend& store, const std::string& key) {
    auto e = store.read(key);
    return e ? std::atoi(e->text.c_str()) : 0;
}

// Writes ever larger sequence numbers to "seq" and to slot seq % kSlots, flushes, and
// reports each flushed number through the pipe. Never returns: the test kills it.
[[noreturn]] void writeUntilKilled(const std::string& path, int reportFd) {
    auto store = fe::SqliteSettingsBackend::open(path);
    if (!store) _exit(3);
    int seq = intAt(*store, "seq");
    for (;;) {
        ++seq;
        store->write("slot" + std::to_string(seq % kSlots), {Kind::Integer, std::to_string(seq)});
        store->write("note", {Kind::Text, std::string(static_cast<size_t>(seq % 300), 'n')});
        store->write("seq", {Kind::Integer, std::to_string(seq)});
        if (store->flush() && write(reportFd, &seq, sizeof seq) != sizeof seq) _exit(4);
    }
}

TEST(SqliteSettingsStore, AWriterKilledAtRandomMomentsLosesNothingItFlushed) {
    ScopedTempDir dir;
    std::string path = dir.file("store.sqlite");
    fe::seedRandom(20261222);
    std::vector<int> lastFlushedInSlot(kSlots, 0);
    int confirmed = 0;
    int killsDuringWork = 0;
    for (int round = 0; round < 220; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        // Odd rounds wait for the writer's first flush, however long a loaded machine or a
        // sanitizer build takes to get there, so that at least half the kills land in the
        // middle of writing; even rounds may catch it while it opens the file.
        const bool waitForWork = round % 2 == 1;
        if (waitForWork) {
            pollfd ready{fds[0], POLLIN, 0};
            poll(&ready, 1, 120000);
        }
        usleep(fe::random32() % 6000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        int seq = 0;
        bool any = false;
        while (read(fds[0], &seq, sizeof seq) == sizeof seq) {
            EXPECT_GT(seq, confirmed);
            confirmed = seq;
            lastFlushedInSlot[seq % kSlots] = seq;
            any = true;
        }
        close(fds[0]);
        ASSERT_TRUE(any || !waitForWork) << "round " << round << ": the writer never flushed";
        if (any) ++killsDuringWork;

        auto store = fe::SqliteSettingsBackend::open(path);
        ASSERT_TRUE(store) << "round " << round;
        ASSERT_TRUE(store->movedAsidePath().empty())
            << "round " << round << ": the file did not open cleanly";
        ASSERT_GE(intAt(*store, "seq"), confirmed) << "round " << round;
        for (int slot = 0; slot < kSlots; ++slot) {
            int v = intAt(*store, "slot" + std::to_string(slot));
            if (lastFlushedInSlot[slot] == 0) continue;
            ASSERT_GE(v, lastFlushedInSlot[slot]) << "round " << round << " slot " << slot;
            ASSERT_EQ(v % kSlots, slot);
        }
        // The next writer continues from what survived, which may include unreported flushes.
        confirmed = intAt(*store, "seq");
        for (int slot = 0; slot < kSlots; ++slot)
            lastFlushedInSlot[slot] = intAt(*store, "slot" + std::to_string(slot));
    }
    EXPECT_GE(killsDuringWork, 110);
    fe::useSystemRandom();
}

}  // namespace

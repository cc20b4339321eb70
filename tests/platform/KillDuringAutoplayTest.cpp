// The program killed at random moments while it plays itself, and started again on the
// same data folder each time: the store always opens, and no value goes back past what
// the last finished flush before the kill had written (stars, scores, the highest level,
// boosters, coins and lives are all store values).
#include "ScopedTempDir.h"
#include "SqliteSettingsBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

extern char** environ;

namespace {

using nlohmann::json;

constexpr int kKills = 100;

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

std::vector<std::string> programArgs(const ScopedTempDir& dir, int run, const std::string& mode) {
    // Each run's clock starts a day after the one before, as a player coming back.
    const std::string startTime = std::to_string(1'700'000'000 + 86'400 * run);
    std::vector<std::string> args = {FE_DESKTOP_PROGRAM,
                                     "--resources",
                                     FE_SOURCE_DIR "/Resources",
                                     "--headless",
                                     "--window",
                                     "450x800",
                                     "--seed",
                                     std::to_string(run + 1),
                                     "--start-time",
                                     startTime,
                                     "--data-dir",
                                     dir.file("data"),
                                     "--events",
                                     dir.file("events.jsonl")};
    args.insert(args.end(),
                {"--autoplay", mode == "probe" ? "2" : "100000", "--autoplay-boosters"});
    return args;
}

// What one run's events say of a key: the value the last finished flush wrote (if the
// run set it before that flush) and the values set after it, which a flush cut short by
// the kill may or may not have written.
struct KeyHistory {
    std::optional<std::string> flushed;
    std::vector<std::string> later;
};

struct RunEvents {
    std::map<std::string, KeyHistory> keys;
    bool killedBetweenSetAndFlush = false;  // a write was on its way to the file
    bool played = false;                    // the kill came during a level
    bool brokenStore = false;
};

RunEvents readEvents(const std::string& path) {
    RunEvents r;
    std::vector<json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        json e = json::parse(line, nullptr, false);  // the last line may be cut off
        if (e.is_object()) events.push_back(std::move(e));
    }
    size_t lastFlush = 0;  // one past the last finished flush
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].value("type", "") == "store_flush" && events[i].value("ok", false))
            lastFlush = i + 1;
    for (size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        const std::string type = e.value("type", "");
        if (type == "log" && e.value("line", "").find(".broken-") != std::string::npos)
            r.brokenStore = true;
        if (type == "audio" && e.value("path", "") == "audio/gem-touch.mp3") r.played = true;
        if (type != "store_set") continue;
        KeyHistory& h = r.keys[e.value("key", "")];
        if (i < lastFlush)
            h.flushed = e.value("value", "");
        else
            h.later.push_back(e.value("value", ""));
    }
    for (size_t i = lastFlush; i < events.size(); ++i)
        r.killedBetweenSetAndFlush |= events[i].value("type", "") == "store_set";
    return r;
}

std::optional<std::string> storeValue(fe::SqliteSettingsBackend& store, const std::string& key) {
    auto entry = store.read(key);
    if (!entry) return std::nullopt;
    return entry->text;
}

// Waits until the run's events hold `text`, or `limit` seconds went by.
void waitForEvent(const std::string& path, const std::string& text, double limit) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        const std::string all((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        if (all.find(text) != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST(KillDuringAutoplay, TheStoreOpensAndNoValueGoesBackPastItsLastFlushAfterAHundredKills) {
    ScopedTempDir dir;
    // How long the launch and two levels take on this build and machine: the kills land
    // from the launch on to well into play.
    auto t0 = std::chrono::steady_clock::now();
    pid_t probe = start(programArgs(dir, 0, "probe"));
    ASSERT_GT(probe, 0);
    int status = 0;
    waitpid(probe, &status, 0);
    const double twoLevels = secondsSince(t0);
    std::error_code ec;
    std::filesystem::remove_all(dir.file("data"), ec);

    std::mt19937 rng(20261225);
    std::uniform_real_distribution<double> when(0.2 * twoLevels, 1.5 * twoLevels);
    std::uniform_real_distribution<double> intoPlay(0, 0.5 * twoLevels);
    std::map<std::string, std::string> known;  // the store's values after the last kill
    int betweenSetAndFlush = 0, duringPlay = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t pid = start(programArgs(dir, kill + 1, "autoplay"));
        ASSERT_GT(pid, 0);
        // Every other kill waits for the first pick, so that however busy the machine is,
        // many land in play rather than all in the launch.
        double wait = when(rng);
        if (kill % 2) {
            waitForEvent(dir.file("events.jsonl"), "audio/gem-touch.mp3", 10 * twoLevels);
            wait = intoPlay(rng);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        const RunEvents run = readEvents(dir.file("events.jsonl"));
        betweenSetAndFlush += run.killedBetweenSetAndFlush;
        duringPlay += run.played;
        EXPECT_FALSE(run.brokenStore) << "kill " << kill << ": the store was found broken";

        auto store = fe::SqliteSettingsBackend::open(
            dir.file(std::string("data/") + fe::SqliteSettingsBackend::kFileName));
        ASSERT_TRUE(store) << "kill " << kill << ": the store does not open";
        ASSERT_TRUE(store->movedAsidePath().empty()) << "kill " << kill << ": broken store";
        std::set<std::string> keys;
        for (const auto& [key, value] : known) keys.insert(key);
        for (const auto& [key, history] : run.keys) keys.insert(key);
        for (const std::string& key : keys) {
            const std::optional<std::string> now = storeValue(*store, key);
            std::set<std::string> allowed;
            auto h = run.keys.find(key);
            // Before this run's last finished flush: what it wrote, else what was there.
            if (h != run.keys.end() && h->second.flushed)
                allowed.insert(*h->second.flushed);
            else if (known.count(key))
                allowed.insert(known[key]);
            if (h != run.keys.end()) allowed.insert(h->second.later.begin(), h->second.later.end());
            const bool mayBeAbsent =
                !known.count(key) && (h == run.keys.end() || !h->second.flushed);
            if (!now) {
                EXPECT_TRUE(mayBeAbsent) << "kill " << kill << ": " << key << " vanished";
            } else {
                EXPECT_TRUE(allowed.count(*now)) << "kill " << kill << ": " << key << " = " << *now
                                                 << " is older than its last flushed value";
            }
            if (now)
                known[key] = *now;
            else
                known.erase(key);
        }
        if (HasFailure()) break;
    }
    std::printf("%d kills: %d between a store write and its flush, %d during a level\n", kKills,
                betweenSetAndFlush, duringPlay);
    // The kills hit writes on their way to the file and levels in play, and the game
    // went on from one run to the next.
    EXPECT_GT(betweenSetAndFlush, 0);
    EXPECT_GT(duringPlay, kKills / 4);
    size_t records = 0;
    for (const auto& [key, value] : known) records += key.find("star") != std::string::npos;
    EXPECT_GT(records, 3u) << "the bot won hardly any level across the runs";
}

}  // namespace

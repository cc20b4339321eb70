// Settings store costs: typed get and set through the facade, and the flush that the
// director runs at the end of a frame in which something changed.
#include "SqliteSettingsBackend.h"
#include "UserDefault.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct StoreFile {
    std::string dir;
    StoreFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fondelia-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : ".";
        auto& store = fe::UserDefault::getInstance();
        store.setBackend(fe::SqliteSettingsBackend::open(dir + "/store.sqlite"));
        for (int i = 0; i < 400; ++i) store.setIntegerForKey("level_" + std::to_string(i), i);
        store.flush();
    }
    ~StoreFile() {
        fe::UserDefault::getInstance().setBackend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void StoreGetInteger(benchmark::State& state) {
    StoreFile file;
    auto& store = fe::UserDefault::getInstance();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getIntegerForKey("level_" + std::to_string(i++ % 400)));
}
BENCHMARK(StoreGetInteger);

void StoreSetInteger(benchmark::State& state) {
    StoreFile file;
    auto& store = fe::UserDefault::getInstance();
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.setIntegerForKey("level_" + std::to_string(i % 400), i);
    }
}
BENCHMARK(StoreSetInteger);

// One frame's worth of changes (range(0) values) written durably.
void StoreFlush(benchmark::State& state) {
    StoreFile file;
    auto& store = fe::UserDefault::getInstance();
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < state.range(0); ++n)
            store.setIntegerForKey("level_" + std::to_string(n), ++i);
        store.flush();
    }
}
BENCHMARK(StoreFlush)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

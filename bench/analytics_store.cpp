// What storing one analytics event costs the main thread: the event store commits every event
// before Add returns (so a crash or kill loses none), and the game stores a handful of events at
// a level's start and end. Run from the release preset on the disk players use
// (build/release/bench/analytics_store); the folder is a fresh one under the system's temp folder,
// or BENCH_DIR when set.

#include "game/services/analytics/EventStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path FreshFolder(const char* tag) {
    const char* base = std::getenv("BENCH_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
        ("rr-bench-" + std::string(tag));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// One "song_result" event as the level's end stores it.
void BM_StoreOneEvent(benchmark::State& state) {
    const std::filesystem::path folder = FreshFolder("store");
    rr::EventStore store(folder);
    const rr::AnalyticParams params = {{"item_id", std::int32_t{2}},       {"item_name", std::string("Ode to Joy")},
                                       {"item_notes_count", std::int32_t{140}}, {"score", std::int32_t{3200}},
                                       {"progress", std::int32_t{140}},   {"playtime", std::int32_t{95}}};
    for (auto _ : state) benchmark::DoNotOptimize(store.Add(rr::AnalyticsLeg::Engine, "song_result", params));
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreOneEvent)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

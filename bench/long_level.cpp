// The long level the build makes (Greensleeves' form ten times over, about 22 minutes: cmake/
// LongSong.cmake) played whole by the perfect autopilot, headless: simulated seconds per wall-clock
// second, heap allocations per steady frame, the largest gap between the music and the track when
// a note reaches the runner (goal: within one 20 ms physics step; the track follows the music, so
// it should stay as small at minute 22 as at the start), and the time to open the level: building
// the gameplay scene (scene_ms, what a player waits for) and composing it (compose_ms). With
// RR_ALLOCATION_STACKS set, it prints the call stacks of the allocations in steady frames.

#include "bench/LevelEngine.h"
#include "engine/core/Log.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"
#include "tests/support/LongLevelAssets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void BM_LongLevel(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const rr::test::LongLevelAssets assets;
    double simulated = 0.0, wall = 0.0, compose = 0.0, scene = 0.0, worstGap = 0.0;
    rr::bench::SteadyFrames steady;
    const bool printStacks = std::getenv("RR_ALLOCATION_STACKS") != nullptr;
    if (printStacks) steady.RecordStacks();
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rr::bench::LevelEngine fresh("bench-long-level", assets.root());
        rr::SimulationOptions options;
        options.songID = rr::test::LongLevelAssets::kSongID;
        options.maxSeconds = rr::test::LongLevelAssets::kSeconds + 120.0;
        steady.StartRun();
        options.onFrame = [&steady](const rr::LevelSimulation& level) { steady.Sample(level); };
        rr::LevelSimulation level(fresh.engine, std::make_shared<rr::AutoPilot>(), options);
        state.ResumeTiming();
        if (!level.Open()) throw std::runtime_error(level.result().error);
        const rr::SimulationResult& r = level.Run();
        state.PauseTiming();
        if (r.outcome != rr::SimulationResult::Outcome::Win)
            throw std::runtime_error("the perfect autopilot did not win the long level");
        simulated += r.simulatedSeconds;
        wall += r.wallSeconds;
        compose += r.composeSeconds;
        scene += r.sceneSeconds;
        worstGap = std::max(worstGap, static_cast<double>(r.maxSyncError));
        ++runs;
        state.ResumeTiming();
    }
    if (printStacks) {
        rr::bench::StopRecordingStacks();
        for (const std::string& stack : rr::bench::RecordedStacks())
            std::fprintf(stderr, "the long level: an allocation in a steady frame\n%s\n", stack.c_str());
    }
    state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["simulated_s"] = runs ? simulated / runs : 0.0;
    state.counters["allocs_per_steady_frame"] = steady.allocationsPerFrame();
    state.counters["largest_sync_gap_ms"] = worstGap * 1000.0;
    state.counters["scene_ms"] = runs ? scene / runs * 1000.0 : 0.0;
    state.counters["compose_ms"] = runs ? compose / runs * 1000.0 : 0.0;
}

BENCHMARK(BM_LongLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

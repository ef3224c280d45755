// Whole levels of every shipped song simulated headless: loading scene, gameplay scene, the perfect
// autopilot playing from the first touch to the result screen. One benchmark per song reports
// simulated seconds per wall-clock second (goal: at least 2,000), heap allocations per frame once
// the level has run for ten seconds, until the song's last note (goal: none), and the wall-clock time
// of composing the level (goal: well under 10 ms), and of building the gameplay scene before it
// (which decodes the song's audio once). With RR_ALLOCATION_STACKS set, it prints the call stacks
// of the first allocations in steady frames to stderr (names through c++filt).

#include "bench/LevelEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <stdexcept>
#include <string>

namespace {

struct ShippedSong {
    int id;
    const char* name;
};

constexpr ShippedSong kSongs[] = {
    {1, "Greensleeves"}, {2, "OdeToJoy"}, {3, "MountainKing"}, {4, "DrunkenSailor"}, {5, "MinuetInG"},
};

void BM_WholeLevel(benchmark::State& state, int songID) {
    engine::Log::SetConsoleEnabled(false);
    double simulated = 0.0, wall = 0.0, compose = 0.0, scene = 0.0;
    rr::bench::SteadyFrames steady;
    int runs = 0;
    const bool printStacks = std::getenv("RR_ALLOCATION_STACKS") != nullptr;
    if (printStacks) steady.RecordStacks();
    for (auto _ : state) {
        state.PauseTiming();
        rr::bench::LevelEngine fresh("bench-level");
        engine::Engine& engine = fresh.engine;
        rr::SimulationOptions options;
        options.songID = songID;
        steady.StartRun();
        options.onFrame = [&steady](const rr::LevelSimulation& level) { steady.Sample(level); };
        rr::LevelSimulation level(engine, std::make_shared<rr::AutoPilot>(), options);
        if (!level.Open()) throw std::runtime_error(level.result().error);
        state.ResumeTiming();
        const rr::SimulationResult& r = level.Run();
        state.PauseTiming();
        if (r.outcome != rr::SimulationResult::Outcome::Win)
            throw std::runtime_error("the perfect autopilot did not win song " + std::to_string(songID));
        simulated += r.simulatedSeconds;
        wall += r.wallSeconds;
        compose += r.composeSeconds;
        scene += r.sceneSeconds;
        ++runs;
        state.ResumeTiming();
    }
    if (printStacks) {
        rr::bench::StopRecordingStacks();
        for (const std::string& stack : rr::bench::RecordedStacks())
            std::fprintf(stderr, "song %d: an allocation in a steady frame\n%s\n", songID, stack.c_str());
    }
    state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["compose_ms"] = runs ? compose / runs * 1000.0 : 0.0;
    state.counters["scene_ms"] = runs ? scene / runs * 1000.0 : 0.0;
    state.counters["allocs_per_steady_frame"] = steady.allocationsPerFrame();
    state.counters["steady_frames"] = steady.frames();
    state.counters["simulated_s"] = runs ? simulated / runs : 0.0;
}

const bool registered = [] {
    for (const ShippedSong& song : kSongs)
        benchmark::RegisterBenchmark((std::string("BM_WholeLevel/") + song.name).c_str(), BM_WholeLevel, song.id)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

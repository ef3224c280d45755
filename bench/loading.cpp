// The whole loading scene, headless, from a fresh engine and an empty player data folder to
// OnAllDependenciesCompleted, on the shipped streaming assets (build/<preset>/assets). Reports the
// wall time per loading (goal: well under 100 ms) and the frames and game seconds it took.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scenes/LoadingRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path ShippedAssets() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "assets";  // build/<preset>/bench/loading -> build/<preset>/assets
}

void BM_Loading(benchmark::State& state) {
    const fs::path assets = ShippedAssets();
    engine::Log::SetConsoleEnabled(false);  // the loading's own log lines are not what is measured
    double frames = 0, gameSeconds = 0;
    for (auto _ : state) {
        std::string pattern = (fs::temp_directory_path() / "rr-bench-loading-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("cannot make a temporary player data folder");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        rr::scenes::LoadingRun run;
        {
            engine::EngineConfig config;
            config.fixedFrameTime = 1.0 / 60.0;
            config.persistentDataPath = pattern;
            config.streamingAssetsPath = assets;
            engine::Engine engine(config);
            run = rr::scenes::RunLoadingScene(engine, 3600, /*noteSteps=*/false);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::error_code ec;
        fs::remove_all(pattern, ec);
        if (!run.completed) {
            std::string waiting;
            for (const auto& [name, started] : run.unfinished) waiting += " " + name;
            state.SkipWithError(("the loading did not complete; waiting for" + waiting).c_str());
            break;
        }
        frames += static_cast<double>(run.frames);
        gameSeconds += run.seconds;
    }
    engine::Log::SetConsoleEnabled(true);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["frames"] = frames / n;
        state.counters["game_s"] = gameSeconds / n;
    }
}
BENCHMARK(BM_Loading)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

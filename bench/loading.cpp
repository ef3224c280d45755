// The whole loading scene, headless, from a fresh engine and an empty player data folder to
// OnAllDependenciesCompleted, on the shipped streaming assets (build/<preset>/assets). Reports the
// wall time per loading (goal: well under 100 ms) and the frames and game seconds it took.
// Archives the shipped data does not have yet (templates, clips, sprites, map settings arrive with
// later work) would stop the loading for good; the benchmark then runs on a copy of the folder in
// which each missing archive is an empty one, and its label names them.

#include "bench/ShippedAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/JsonFileDatabase.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/SpriteDatabase.h"
#include "game/scenes/LoadingRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every archive path the databases read, asked of the databases themselves.
std::vector<std::string> ArchivePaths() {
    engine::Engine engine;
    engine.scenes().Register("Paths", [] {});
    engine.scenes().LoadScene("Paths");
    engine::GameObject& object = engine::GameObject::Create("Databases");
    std::vector<std::string> paths;
    const auto add = [&paths](const std::vector<std::string>& more) { paths.insert(paths.end(), more.begin(), more.end()); };
    add(object.AddComponent<rr::JsonFileDatabase>().ResourcePaths());
    add(object.AddComponent<rr::ObjectTemplateDatabase>().ResourcePaths());
    add(object.AddComponent<rr::AnimationDatabase>().ResourcePaths());
    add(object.AddComponent<rr::SpriteDatabase>().ResourcePaths());
    add(object.AddComponent<rr::MapSettingDatabase>().ResourcePaths());
    return paths;
}

// The shipped folder when it has every archive; otherwise a copy (of links) with the missing ones
// made empty, in `scratch`. `missing` names those.
fs::path LoadableAssets(const fs::path& shipped, const fs::path& scratch, std::string& missing) {
    const std::vector<std::string> paths = ArchivePaths();
    for (const std::string& path : paths) {
        if (fs::is_directory(shipped / "AssetBundle" / "Android" / path)) continue;
        if (!missing.empty()) missing += ' ';
        missing += path;
    }
    if (missing.empty()) return shipped;
    for (const std::string& path : paths) {
        const fs::path from = shipped / "AssetBundle" / "Android" / path;
        const fs::path to = scratch / "AssetBundle" / "Android" / path;
        fs::create_directories(to.parent_path());
        if (fs::is_directory(from))
            fs::create_directory_symlink(fs::absolute(from), to);
        else
            fs::create_directories(to);
    }
    return scratch;
}

std::string MakeTempFolder(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_Loading(benchmark::State& state) {
    const std::string scratch = MakeTempFolder("rr-bench-assets");
    if (scratch.empty()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::string missing;
    const fs::path assets = LoadableAssets(rr::bench::ShippedAssets(), scratch, missing);
    if (!missing.empty()) state.SetLabel("empty stand-ins for " + missing);
    engine::Log::SetConsoleEnabled(false);  // the loading's own log lines are not what is measured
    double frames = 0, gameSeconds = 0;
    for (auto _ : state) {
        const std::string pattern = MakeTempFolder("rr-bench-loading");
        if (pattern.empty()) {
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
    std::error_code ec;
    fs::remove_all(scratch, ec);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["frames"] = frames / n;
        state.counters["game_s"] = gameSeconds / n;
    }
}
BENCHMARK(BM_Loading)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// rhythm-runner: the game's entry point. Until the game's scenes exist it plays the engine demo,
// headless, and prints what happened.

#include "app/Options.h"
#include "app/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/scenes/SampleReadContentsScene.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

int main(int argc, char** argv) {
    rr::app::Options options;
    if (auto exitCode = rr::app::ParseOptions(argc, argv, options)) return *exitCode;

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        engine::Log::Error("Cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
        return 1;
    }
    if (options.seed) {
        rr::OpUtils::Seed(*options.seed);
        rr::ComputationUtilities::Seed(*options.seed);
    }
    if (!options.headless && rr::app::DisplayAvailable())
        engine::Log::Info("The game window is not built yet; playing the headless demo instead.");

    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = options.dataDir;
    config.streamingAssetsPath = options.assetsDir;
    engine::Engine engine(config);
    auto input = std::make_shared<engine::ScriptedInput>();
    engine.SetInputSource(input);

    if (options.scene == rr::scenes::kSampleReadContentsScene) {
        // The content sample logs what it read; it runs until it has, or for --seconds at most.
        rr::scenes::RegisterSampleReadContentsScene();
        engine.scenes().LoadScene(options.scene);
        const long maxFrames = std::lround(options.seconds / *config.fixedFrameTime);
        for (long frame = 0; frame < maxFrames && !rr::scenes::SampleReadContentsFinished(); ++frame) {
            engine.mainThread().WaitForPending(std::chrono::milliseconds(1));
            engine.RunFrame();
        }
        return rr::scenes::SampleReadContentsFinished() ? 0 : 1;
    }

    rr::app::DemoStats stats;
    rr::app::RegisterDemoScene(stats);
    engine.scenes().LoadScene("EngineDemo");

    const bool live = isatty(fileno(stdout)) != 0;
    std::printf("Engine demo: a runner meets tiles sliding toward it; the autopilot steers.\n");
    double nextReport = 0.0;
    const long frames = std::lround(options.seconds / *config.fixedFrameTime);
    for (long frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
        engine.RunFrame();
        if (engine.time().unscaledTime >= nextReport) {
            nextReport += live ? 0.25 : 5.0;
            // On a terminal one line is rewritten in place; in a log a line every few seconds.
            std::printf("%s  t %6.2f s  tiles met %3d of %3d  beats %3d%s", live ? "\r" : "",
                        engine.time().unscaledTime, stats.tilesMet, stats.tilesPassed, stats.beats, live ? "" : "\n");
            std::fflush(stdout);
        }
    }
    if (live) std::printf("\n");
    std::printf("Summary: %.2f s simulated in %llu frames and %llu physics steps; the runner met %d of the "
                "%d tiles that went by; %d beats.\n",
                engine.time().unscaledTime, static_cast<unsigned long long>(stats.frames),
                static_cast<unsigned long long>(stats.physicsSteps), stats.tilesMet, stats.tilesPassed,
                stats.beats);
    return 0;
}

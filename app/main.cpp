// rhythm-runner: the game's entry point. Where there is a display the game opens its window (the
// mouse or a touch screen plays, the song is heard); without one, or with --headless, the autopilot
// plays the level headless with a live progress line and a summary at the end.

#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "app/WindowedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/scenes/SampleReadContentsScene.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

int RunSampleScene(engine::Engine& engine) {
    // The content sample logs what it read; it runs until it has, or for a minute of game time.
    rr::scenes::RegisterSampleReadContentsScene();
    engine.scenes().LoadScene(std::string(rr::scenes::kSampleReadContentsScene));
    const long maxFrames = std::lround(60.0 / *engine.config().fixedFrameTime);
    for (long frame = 0; frame < maxFrames && !rr::scenes::SampleReadContentsFinished(); ++frame) {
        engine.mainThread().WaitForPending(std::chrono::milliseconds(1));
        engine.RunFrame();
    }
    return rr::scenes::SampleReadContentsFinished() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    rr::app::Options options;
    if (auto exitCode = rr::app::ParseOptions(argc, argv, options)) return *exitCode;

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        engine::Log::Error("Cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
        return 1;
    }
    // The game's log goes to a file in the data folder (the console shows the progress line and
    // the summary); errors are shown as well. --verbose keeps the whole log on the console.
    std::ofstream logFile;
    if (!options.verbose) {
        logFile.open(options.dataDir / "rhythm-runner.log", std::ios::trunc);
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink([&logFile](engine::LogLevel level, std::string_view text) {
            if (logFile) logFile << '[' << engine::ToString(level) << "] " << text << '\n';
            if (level == engine::LogLevel::Error) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
        });
    }
    const std::uint32_t seed = options.seed.value_or(rr::detail::TimeBasedSeed());
    rr::OpUtils::Seed(seed);
    rr::ComputationUtilities::Seed(seed);

    if (options.scene == rr::scenes::kSampleReadContentsScene) {
        engine::EngineConfig config;
        config.persistentDataPath = options.dataDir;
        config.streamingAssetsPath = options.assetsDir;
        engine::Engine engine(config);
        engine.SetInputSource(std::make_shared<engine::ScriptedInput>());
        return RunSampleScene(engine);
    }

    if (!options.headless && rr::app::DisplayAvailable()) {
        std::string why;
        if (auto exitCode = rr::app::RunWindowedGame(options, seed, why)) return *exitCode;
        std::fprintf(stderr, "No game window (%s); playing headless instead.\n", why.c_str());
    }
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "error: --screenshot needs a window (a display, and no --headless)\n");
        return 1;
    }
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = options.dataDir;
    config.streamingAssetsPath = options.assetsDir;
    engine::Engine engine(config);
    const int exitCode = rr::app::RunHeadlessGame(engine, options, seed);
    // Quitting flushes the player's progress, as the game does when it closes.
    engine.Quit();
    return exitCode;
}

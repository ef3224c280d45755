// rhythm-runner: the game's entry point. Until the window exists the game runs headless: the loading
// scene, then the level of the current song, played by the autopilot, with a live progress line and
// a summary at the end.

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/InputRecording.h"
#include "game/devtools/LevelSimulation.h"
#include "game/scenes/SampleReadContentsScene.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <memory>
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

std::string Stars(int stars) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < stars ? "*" : ".";
    return s;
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
    if (!options.headless && rr::app::DisplayAvailable())
        engine::Log::Info("The game window is not built yet; the autopilot plays headless instead.");

    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = options.dataDir;
    config.streamingAssetsPath = options.assetsDir;
    engine::Engine engine(config);
    if (options.scene == rr::scenes::kSampleReadContentsScene) {
        engine.SetInputSource(std::make_shared<engine::ScriptedInput>());
        return RunSampleScene(engine);
    }

    rr::AutoPilotSettings pilot;
    pilot.mode = rr::ParseAutoPilotMode(options.autopilot.empty() ? "perfect" : options.autopilot).value();
    pilot.seed = seed;
    std::shared_ptr<engine::InputSource> input = std::make_shared<rr::AutoPilot>(pilot);
    std::shared_ptr<rr::InputRecorder> recorder;
    if (!options.record.empty()) {
        try {
            recorder = std::make_shared<rr::InputRecorder>(input, options.record);
        } catch (const rr::InputFileError& e) {
            engine::Log::Error(e.what());
            return 1;
        }
        input = recorder;
    }

    const bool live = isatty(fileno(stdout)) != 0;
    double nextReport = 0.0;
    rr::SimulationOptions simulation;
    simulation.songID = options.song;
    simulation.onFrame = [&](const rr::LevelSimulation& level) {
        const double now = level.engine().time().unscaledTime;
        if (now < nextReport) return;
        // On a terminal one line is rewritten in place; in a log a line every ten seconds.
        nextReport = now + (live ? 0.25 : 10.0);
        const rr::SimulationResult& r = level.result();
        std::printf("%s  %s  %5.1f %%  score %6d  stars %s  notes %4d%s", live ? "\r" : "", r.songTitle.c_str(),
                    level.progress() * 100.0, r.score, Stars(r.stars).c_str(), r.notesCaught, live ? "" : "\n");
        std::fflush(stdout);
    };
    rr::LevelSimulation level(engine, input, simulation);
    if (!level.Open()) {
        engine::Log::Error(level.result().error);
        return 1;
    }
    std::printf("Rhythm Runner (headless): the %s autopilot plays \"%s\".\n", rr::ToString(pilot.mode),
                level.result().songTitle.c_str());
    const rr::SimulationResult& r = level.Run();
    if (live) std::printf("\n");
    if (recorder) recorder->Flush();
    std::string outcome = rr::ToString(r.outcome);
    if (r.deathType) outcome += fmt::format(" ({} at note {})", rr::ToString(*r.deathType), r.deathNoteIndex);
    if (logFile) logFile.flush();
    std::printf("Summary: %s: %s. Score %d, stars %d of 3, notes caught %d, platforms completed %d of %d; "
                "%.1f s of game time in %llu frames (%.2f s of wall-clock time).\n",
                r.songTitle.c_str(), outcome.c_str(), r.score, r.stars, r.notesCaught, r.platformsCompleted,
                std::max(0, r.platformCount - 1), r.simulatedSeconds, static_cast<unsigned long long>(r.frames),
                r.wallSeconds);
    // Quitting flushes the player's progress, as the game does when it closes.
    engine.Quit();
    return r.outcome == rr::SimulationResult::Outcome::Win || r.outcome == rr::SimulationResult::Outcome::Death ? 0 : 1;
}

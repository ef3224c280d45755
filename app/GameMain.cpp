/*
 * Takes the program from its command line to an exit status. The options are parsed first, then
 * the data folder is made, the log opened in it and the random generators seeded, so that the run
 * finds all of these in place. Control then goes to one of three runs: the content sample, the
 * window, or the headless game, which also takes over when no window can be opened. The log object
 * lives in RunGame's scope, so it covers whichever run is chosen.
 */
#include "app/GameMain.h"

#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "app/WindowedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/devtools/DeveloperMode.h"
#include "game/scenes/SampleReadContentsScene.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace rr::app {
namespace {

// The game's log goes to rhythm-runner.log in the data folder, always, the last few runs' logs kept
// beside it (rhythm-runner.log.1 the run before, ...). The console shows the whole log with
// --verbose; otherwise only the errors (the progress line and the summary are the game's own output).
class GameLogFile {
public:
    static constexpr int kKeptLogs = 5;

    GameLogFile(const std::filesystem::path& dataDir, bool verbose)
        : verbose_(verbose), file_(dataDir / "rhythm-runner.log", kKeptLogs, error_) {
        // A log file that cannot be opened costs only a warning: the run goes on.
        if (!error_.empty()) std::fprintf(stderr, "warning: %s\n", error_.c_str());
        if (!verbose_) engine::Log::SetConsoleEnabled(false);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) { Echo(level, text); });
    }
    // The sink goes first: its lambda holds this object's address and must not outlive it. The
    // console switch is put back for a caller that runs the program more than once in a process.
    ~GameLogFile() {
        engine::Log::RemoveSink(sink_);
        if (!verbose_) engine::Log::SetConsoleEnabled(true);
    }
    GameLogFile(const GameLogFile&) = delete;
    GameLogFile& operator=(const GameLogFile&) = delete;

private:
    // With --verbose the console already shows errors, so echoing them here would print them
    // twice. The view need not end in a null, hence the explicit length.
    void Echo(engine::LogLevel level, std::string_view text) const {
        if (!verbose_ && level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
    }

    bool verbose_;
    // Declared before file_, whose constructor writes into it: members are built in declaration
    // order.
    std::string error_;
    engine::LogFile file_;
    engine::Log::SinkId sink_ = 0;
};

int RunSampleScene(const Options& options) {
    engine::EngineConfig config;
    config.persistentDataPath = options.dataDir;
    config.streamingAssetsPath = options.assetsDir;
    engine::Engine engine(config);
    engine.SetInputSource(std::make_shared<engine::ScriptedInput>());
    // The content sample logs what it read; it runs until it has, or for a minute of game time.
    scenes::RegisterSampleReadContentsScene();
    engine.scenes().LoadScene(std::string(scenes::kSampleReadContentsScene));
    // One minute as a count of frames: at 1/60 s a frame, 60 / (1/60) = 3600. The fixed frame time
    // must be set, as it is read without a check.
    const long maxFrames = std::lround(60.0 / *engine.config().fixedFrameTime);
    for (long frame = 0; frame < maxFrames && !scenes::SampleReadContentsFinished(); ++frame) {
        engine.mainThread().WaitForPending(std::chrono::milliseconds(1));
        engine.RunFrame();
    }
    if (!scenes::SampleReadContentsFinished()) {
        engine::Log::Error("The content sample did not finish within a minute of game time");
        return 1;
    }
    return scenes::SampleReadContentsFailed() ? 1 : 0;  // its error is logged
}

}  // namespace

int RunGame(int argc, char** argv) {
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create the data folder %s: %s\n", options.dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    const GameLogFile log(options.dataDir, options.verbose);
    engine::Log::Info(std::string("Rhythm Runner ") + RR_VERSION + ": game data in " + options.assetsDir.string() +
                      ", player data in " + options.dataDir.string());
    const std::uint32_t seed = options.seed.value_or(detail::TimeBasedSeed());
    OpUtils::Seed(seed);
    ComputationUtilities::Seed(seed);
    DeveloperMode::SetForThisRun(options.developer);

    if (options.scene == scenes::kSampleReadContentsScene) return RunSampleScene(options);

    if (!options.headless && DisplayAvailable()) {
        std::string why;
        // An empty result means no window could be had, with the reason in why; any number is an
        // exit status and ends the program.
        if (auto exitCode = RunWindowedGame(options, seed, why)) return *exitCode;
        std::fprintf(stderr, "No game window (%s); playing headless instead.\n", why.c_str());
    }
    // Reached with no display or after a failed window; --headless together with --screenshot was
    // already refused by ParseOptions.
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "error: --screenshot needs a window (a display, and no --headless)\n");
        return 1;
    }
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = options.dataDir;
    config.streamingAssetsPath = options.assetsDir;
    engine::Engine engine(config);
    return RunHeadlessGame(engine, options, seed);
}

}  // namespace rr::app

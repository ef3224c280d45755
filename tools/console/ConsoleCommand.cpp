/*
 * Gathers command lines from a script and from the argument words, starts the game on a fixed
 * frame clock and feeds it the lines one at a time. One engine, one player folder and one log
 * capture serve the whole run, so each command meets the state the earlier ones left. The log is
 * emptied before a command and printed after its frames, so the lines shown under a command were
 * logged since it began. Refused commands are counted and reported as one error at the end.
 */
#include "tools/console/ConsoleCommand.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStartup.h"
#include "game/devtools/GMCommand.h"
#include "game/services/ads/AdHelper.h"
#include "game/scenes/GameScenes.h"
#include "tools/OptionChecks.h"
#include "tools/TemporaryFolder.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

// The longest the start waits for the ad layer's first video.
constexpr double kWarmUpSeconds = 10.0;
// Ten minutes of game time is far longer than any ad's outcome takes.
constexpr double kMaxSeconds = 600.0;

// words and script may both be given: the script's lines then run first and the words follow as
// one last line.
struct ConsoleOptions {
    std::vector<std::string> words;
    std::string script;
    double seconds = 5.0;
    std::string dataDir;
    std::string assetsDir;
};

// Leading blanks are cut, so an indented "# note" counts as a comment too; trailing blanks stay.
// The carriage return of a Windows line ending is removed first, or it would become part of the
// command and make an empty line look filled.
std::vector<std::string> ScriptLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(path, input_limit::kSourceText));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        lines.push_back(line.substr(first));
    }
    return lines;
}

void RunConsole(const ConsoleOptions& options, Streams streams) {
    std::vector<std::string> lines;
    if (!options.script.empty()) lines = ScriptLines(options.script);
    if (!options.words.empty()) {
        std::string line;
        // The words are joined by single spaces, so quoting from the shell is lost: Say "a b"
        // arrives as Say a b.
        for (const std::string& word : options.words) line += (line.empty() ? "" : " ") + word;
        lines.push_back(line);
    }
    // Tested before any folder is made or the game is started.
    if (lines.empty()) throw UsageError("console: give a command (console Help lists them) or --script FILE");

    const fs::path assetsDir = StreamingAssetsDir(options.assetsDir);
    // Declared before the engine so that it is destroyed after it: the game shuts down while its
    // data folder still exists.
    std::optional<TemporaryFolder> temporary;
    fs::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        temporary.emplace("rr-console");
        dataDir = temporary->path();
    } else {
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (ec) throw ToolError(dataDir.string() + ": cannot create the data folder: " + ec.message());
    }

    // The game's own lines stay off the terminal; those the commands cause are printed below.
    engine::LogCapture log(true);
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = dataDir;
    config.streamingAssetsPath = assetsDir;
    engine::Engine engine(config);
    GameStartup startup(engine, scenes::RegisterGameScenes);
    if (!startup.Start()) throw ToolError("the game did not start: " + startup.error());
    // The ad layer is started a moment after the loading scene opens and its network loads its
    // first video a moment later: the commands find it ready, as a developer at the console does.
    const int warmUp = static_cast<int>(kWarmUpSeconds / *config.fixedFrameTime);
    // At most 600 frames, 10 s at 60 frames a second. The wait ends early once a video is
    // available; if none comes, the commands run all the same.
    for (int i = 0; i < warmUp && !engine.quitRequested(); ++i) {
        const AdHelper* ads = AdHelper::InstanceOrNull();
        if (ads && ads->RewardVideoAvailable()) break;
        engine.RunFrame();
    }

    // Rounded to the nearest frame: 5 s gives 300 frames, 0.01 s gives 1, and 0 s runs none,
    // leaving only what the command logs at once.
    const int frames = static_cast<int>(std::lround(options.seconds / *config.fixedFrameTime));
    int failed = 0;
    for (const std::string& line : lines) {
        // Drops the lines of the start-up or of the previous command, which have been printed or
        // are not wanted.
        log.clear();
        const GMCommand::Answer answer = GMCommand::Run(line);
        if (!answer.ok) ++failed;
        streams.out << "> " << line << '\n' << answer.text << '\n';
        // After a command makes the game quit, no more frames run, but the remaining lines are
        // still given to GMCommand.
        for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.RunFrame();
        for (const auto& logged : log.lines()) {
            const std::string level = logged.level == engine::LogLevel::Info ? "" : "[" + std::string(engine::ToString(logged.level)) + "] ";
            std::string text = logged.text;
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
            // Later lines of a message are indented by seven spaces, the width of "  log: ", to
            // stand under its first line. The search goes on after each line break found, so it
            // ends.
            for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
                text.insert(at + 1, "       ");
            streams.out << "  log: " << level << text << '\n';
        }
    }
    // Sends the results out before the error is thrown.
    streams.out.flush();
    if (failed > 0) throw ToolError(fmt::format("{} of {} command lines failed", failed, lines.size()));
}

}  // namespace

void AddConsoleCommand(CLI::App& app, std::function<void()>& command, Streams streams) {
    auto options = std::make_shared<ConsoleOptions>();
    CLI::App* console = app.add_subcommand("console", "Run developer console commands headless (console Help lists them)");
    console->add_option("words", options->words, "The command and its arguments");
    console->add_option("--script", options->script, "Run each line of this file as a command");
    console->add_option("--seconds", options->seconds, "Game seconds to run after each command, for its outcome (default 5)")
        ->check(FiniteNumber(0.0, kMaxSeconds, "seconds"));
    console->add_option("--data-dir", options->dataDir, "Player data folder (default: a fresh temporary one)");
    console->add_option("--assets-dir", options->assetsDir, "The streaming-assets folder (default: the built one)");
    // Once the first command word is met, the rest belongs to the command, so an argument such as
    // -5 is not taken for an option. The tool's own options must therefore come first: "console
    // --seconds 2 Help".
    console->positionals_at_end(true);
    console->callback([options, &command, streams] { command = [options, streams] { RunConsole(*options, streams); }; });
}

}  // namespace rr::tool

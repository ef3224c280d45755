/*
 * Plays one level without a display and reports the outcome as text or JSON. AddSimulateCommand
 * declares the options and stores a closure; Simulate then prepares the folders, seeds the random
 * generators, chooses an input source, runs the level on a fixed frame time and prints the result.
 * The input is either a replay or the autopilot, optionally wrapped by a recorder. Failures
 * surface as ToolError or UsageError, and a level that ends in an error or unfinished is still
 * printed before the throw.
 */
#include "tools/simulate/SimulateCommand.h"

#include "engine/core/Engine.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/InputRecording.h"
#include "game/devtools/LevelSimulation.h"
#include "tools/OptionChecks.h"
#include "tools/TemporaryFolder.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <variant>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Far wider than any track: an error this large already misses every platform.
constexpr double kMaxSidewaysError = 100.0;

// The parser writes straight into these fields, so their initial values are the defaults of the
// command line. The two autopilot numbers are copied from AutoPilotSettings to keep a single
// source for them, and from is optional so that leaving it out differs from asking for note 0.
struct SimulateOptions {
    int song = 0;
    std::string bot = "perfect";
    std::uint32_t seed = 1;
    std::optional<int> from;
    int reviveOnDeath = 0;
    float sidewaysError = AutoPilotSettings{}.sidewaysError;
    float reactionDelay = AutoPilotSettings{}.reactionDelay;
    std::string replay;
    std::string record;
    std::string dataDir;
    std::string assetsDir;
    bool events = false;
    bool json = false;
};

// The visitor converts whichever type the variant holds, so numbers stay numbers in the JSON
// instead of turning into text.
Json ValueJson(const AnalyticValue& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

// Keys keep their insertion order. The error, death and events keys are left out when they don't
// apply, so a consumer must test for them; the other keys are present in every result.
Json ResultJson(const SimulationResult& r, bool withEvents) {
    Json j;
    j["song"] = {{"id", r.songID}, {"title", r.songTitle}, {"notes", r.noteCount}, {"platforms", r.platformCount}};
    j["throughHome"] = r.throughHome;
    j["outcome"] = ToString(r.outcome);
    if (r.outcome == SimulationResult::Outcome::Error) j["error"] = r.error;
    if (r.deathType) j["death"] = {{"type", ToString(*r.deathType)}, {"noteIndex", r.deathNoteIndex}};
    j["deathNoteIndices"] = r.deathNoteIndices;
    j["startNoteIndices"] = r.startNoteIndices;
    j["score"] = r.score;
    j["stars"] = r.stars;
    j["notesCaught"] = r.notesCaught;
    j["platformsCompleted"] = r.platformsCompleted;
    j["revives"] = r.revives;
    j["frames"] = r.frames;
    j["simulatedSeconds"] = r.simulatedSeconds;
    j["wallSeconds"] = r.wallSeconds;
    j["sceneSeconds"] = r.sceneSeconds;
    j["composeSeconds"] = r.composeSeconds;
    j["maxSyncError"] = r.maxSyncError;
    j["syncErrors"] = r.syncErrors;
    Json transitions = Json::array();
    for (const auto& t : r.transitions) transitions.push_back({{"time", t.time}, {"from", t.from}, {"to", t.to}});
    j["transitions"] = std::move(transitions);
    Json analytics = Json::array();
    for (const auto& [name, params] : r.analytics) {
        Json p = Json::object();
        // Parameters become members of an object, so if one event repeats a key, the later value
        // replaces the earlier.
        for (const auto& param : params) p[param.key] = ValueJson(param.value);
        analytics.push_back({{"name", name}, {"parameters", std::move(p)}});
    }
    j["analytics"] = std::move(analytics);
    if (withEvents) {
        Json events = Json::array();
        for (const auto& e : r.events) events.push_back({{"frame", e.frame}, {"time", e.time}, {"event", e.what}});
        j["events"] = std::move(events);
    }
    return j;
}

void PrintText(const SimulationResult& r, std::ostream& out) {
    if (r.throughHome) out << fmt::format("home: plays the current song \"{}\"\n", r.songTitle);
    out << fmt::format("{} (song {}, {} notes, {} platforms): {}", r.songTitle, r.songID, r.noteCount,
                       r.platformCount, ToString(r.outcome));
    if (r.deathType) out << fmt::format(" ({} at note {})", ToString(*r.deathType), r.deathNoteIndex);
    out << fmt::format("\nscore {}, stars {}, notes caught {}, platforms completed {}, revives {}\n", r.score,
                       r.stars, r.notesCaught, r.platformsCompleted, r.revives);
    // The speed is simulated time over wall time: 90 s simulated in 0.5 s prints as 180 times real
    // time, and a wall time of 0 prints 0 instead of dividing by it. The sync difference is held
    // in seconds, so 0.0123 prints as 12.3 ms.
    out << fmt::format("{} frames, {:.2f} s simulated in {:.3f} s ({:.0f} times real time); largest music-to-track "
                       "difference {:.1f} ms\n",
                       r.frames, r.simulatedSeconds, r.wallSeconds,
                       r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0, r.maxSyncError * 1000.0);
    for (const auto& t : r.transitions) out << fmt::format("  {:8.3f} s  {} -> {}\n", t.time, t.from, t.to);
    for (const auto& [name, params] : r.analytics) {
        out << "  analytics " << name;
        for (const auto& p : params) out << ' ' << p.key << '=' << ToText(p.value);
        out << '\n';
    }
    // No flag is tested here, unlike in ResultJson; the list shows whatever the run collected.
    for (const auto& e : r.events) out << fmt::format("  {:8.3f} s  {}\n", e.time, e.what);
}

void Simulate(const SimulateOptions& options, Streams streams) {
    const fs::path assetsDir = StreamingAssetsDir(options.assetsDir);
    // Declared before the engine and the level, so it is destroyed after them and the folder
    // object outlives everything that uses its path.
    std::optional<TemporaryFolder> temporary;
    fs::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        temporary.emplace();
        dataDir = temporary->path();
    } else {
        std::error_code ec;
        // A folder that already exists is no error. The error_code overload lets a failure be
        // reported as a ToolError with the path.
        fs::create_directories(dataDir, ec);
        if (ec) throw ToolError(dataDir.string() + ": cannot create the data folder: " + ec.message());
    }

    // Both generators are seeded before the engine and level exist, so random draws made during
    // set-up also follow the seed.
    OpUtils::Seed(options.seed);
    ComputationUtilities::Seed(options.seed);
    std::shared_ptr<engine::InputSource> input;
    // A replay takes precedence: the bot, its sideways error and its reaction delay are then
    // ignored, though the seed above still applies to the game.
    if (!options.replay.empty()) {
        try {
            input = std::make_shared<InputReplay>(options.replay);
        } catch (const InputFileError& e) {
            throw ToolError(e.what());
        }
    } else {
        const auto mode = ParseAutoPilotMode(options.bot);
        // The option check already limits the names, so this guards against that list and
        // ParseAutoPilotMode drifting apart.
        if (!mode) throw ToolError("--bot must be perfect, idle, sloppy or keyboard, not \"" + options.bot + "\"");
        AutoPilotSettings settings;
        settings.mode = *mode;
        settings.seed = options.seed;
        settings.sidewaysError = options.sidewaysError;
        settings.reactionDelay = options.reactionDelay;
        input = std::make_shared<AutoPilot>(settings);
    }
    std::shared_ptr<InputRecorder> recorder;
    if (!options.record.empty()) {
        try {
            // The recorder wraps the chosen source and then takes its place as input, so the level
            // gets its input through it. This works over a replay as well as over the autopilot.
            recorder = std::make_shared<InputRecorder>(input, options.record);
        } catch (const InputFileError& e) {
            throw ToolError(e.what());
        }
        input = recorder;
    }

    engine::EngineConfig config;
    // Game time advances by a fixed step instead of the real clock: 600 frames are 10 simulated
    // seconds however fast the machine is.
    config.fixedFrameTime = 1.0 / 60.0;
    config.persistentDataPath = dataDir;
    config.streamingAssetsPath = assetsDir;
    engine::Engine engine(config);
    SimulationOptions simulation;
    simulation.songID = options.song;
    simulation.fromNote = options.from;
    simulation.reviveOnDeath = options.reviveOnDeath;
    simulation.collectEvents = options.events;
    LevelSimulation level(engine, input, simulation);
    // If opening fails, the run is skipped but the code below still prints the result.
    if (level.Open()) {
        // The note count is known once the level is composed; a start past it would be moved to the
        // last note without a word.
        const int notes = level.result().noteCount;
        // With 120 notes, --from 119 is accepted and 120 is refused. Negative numbers were already
        // turned away by the option check.
        if (options.from && *options.from >= notes)
            throw UsageError(fmt::format("--from: must be a note index from 0 to {} (the song has {} notes)",
                                         notes - 1, notes));
        level.Run();
    }
    if (recorder) {
        try {
            // Flushed explicitly, before the result is printed, so that a failed write to the
            // recording ends the command with an error.
            recorder->Flush();
        } catch (const InputFileError& e) {
            throw ToolError(e.what());
        }
    }
    const SimulationResult& result = level.result();
    if (options.json)
        streams.out << ResultJson(result, options.events).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    else
        PrintText(result, streams.out);
    // Thrown after printing, so the caller gets both the result and a failed command.
    if (result.outcome == SimulationResult::Outcome::Error) throw ToolError(result.error);
    // The limit is read from a default SimulationOptions, which matches the run because Simulate
    // doesn't set maxSeconds. If an option for it is added, this message must use the chosen
    // value.
    if (result.outcome == SimulationResult::Outcome::Unfinished)
        throw ToolError(fmt::format("the level did not finish within {:.0f} s of game time", SimulationOptions{}.maxSeconds));
}

}  // namespace

// The options live in a shared_ptr because parsing and the stored closure both happen after this
// function returns. The closure keeps them alive until the command has run, while command itself
// is held by reference and must outlive parsing.
void AddSimulateCommand(CLI::App& app, std::function<void()>& command, Streams streams) {
    auto options = std::make_shared<SimulateOptions>();
    CLI::App* sim = app.add_subcommand("simulate", "Play a level headless with the autopilot and print what happened");
    sim->add_option("--song", options->song, "The catalogue ID of the song; any song, owned or not (a developer tool: the game itself plays only the songs the player owns)")->required()->check(WholeNumberOf<int>(0));
    // These names must match what ParseAutoPilotMode accepts and the message in Simulate.
    sim->add_option("--bot", options->bot, "The autopilot: perfect, idle, sloppy or keyboard (default perfect)")
        ->check(CLI::IsMember({"perfect", "idle", "sloppy", "keyboard"}));
    sim->add_option("--seed", options->seed, "Seed of the game's and the autopilot's random generators (default 1)")
        ->check(WholeNumberOf<std::uint32_t>());
    // Only the lower bound can be checked here; the upper one depends on the song and waits until
    // the level is open.
    sim->add_option("--from", options->from, "Start the level at this note index")->check(WholeNumberOf<int>(0));
    sim->add_option("--revive-on-death", options->reviveOnDeath, "Revive this many times before giving up (default 0)")
        ->check(WholeNumberOf<int>(0));
    sim->add_option("--sideways-error", options->sidewaysError, "sloppy: world units beside each target, at most")
        ->check(FiniteNumber(0.0, kMaxSidewaysError, "world units"));
    // The upper bound is the default limit on game time, as a longer delay could never run out
    // within a level.
    sim->add_option("--reaction-delay", options->reactionDelay, "sloppy: seconds before turning to a new target")
        ->check(FiniteNumber(0.0, SimulationOptions{}.maxSeconds, "seconds"));
    sim->add_option("--replay", options->replay, "Play a recorded input file instead of the autopilot");
    sim->add_option("--record", options->record, "Record the input of the run to this file");
    sim->add_option("--data-dir", options->dataDir, "Player data folder (default: a fresh temporary one)");
    sim->add_option("--assets-dir", options->assetsDir, "The streaming-assets folder (default: the built one)");
    sim->add_flag("--events", options->events, "Also list every gameplay event");
    sim->add_flag("--json", options->json, "Print one JSON document instead of text");
    sim->callback([options, &command, streams] { command = [options, streams] { Simulate(*options, streams); }; });
}

}  // namespace rr::tool

/*
 * Runs the game's loading scene without a window to report what it loaded, and prints the player's
 * preference file. The loading run goes through a real engine with a fixed frame time; its steps
 * and the player record are printed before success is judged, so a failed run still shows how far
 * it came. The preference command starts no engine: it decodes the file and prints each value by
 * its kind. Both report failure by throwing ToolError after printing what they could.
 */
#include "tools/data/DataCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/JsonNesting.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/scenes/LoadingRun.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

// Game seconds the loading may take before the tool gives up on it.
constexpr double kLoadingTimeLimit = 60.0;
// With the 60 s limit this allows 3600 frames. The time is game time, so a slow machine does not
// use up the limit sooner.
constexpr double kFrameTime = 1.0 / 60.0;
// The scene the tool switches to after the loading, so that the loading scene is unloaded.
constexpr const char* kAfterLoadingScene = "rr-tool: after loading";

struct LoadOptions {
    std::string dataDir;
    std::string assetsDir;
    bool json = false;
};

std::string StepKind(scenes::LoadingStep::Kind kind) {
    switch (kind) {
        case scenes::LoadingStep::Kind::Start: return "start";
        case scenes::LoadingStep::Kind::Done: return "done";
        case scenes::LoadingStep::Kind::Progress: return "progress";
    }
    // Reached only by a value outside the three kinds.
    return "";
}

void PrintText(const scenes::LoadingRun& run, const nlohmann::ordered_json& record, std::ostream& out) {
    for (const scenes::LoadingStep& step : run.steps) {
        // A progress step carries a number, the other kinds the name of a loader. The columns have
        // fixed widths, so a start at half a second begins "[  0.500 s] start".
        const std::string what = step.kind == scenes::LoadingStep::Kind::Progress ? fmt::format("{}", step.progress)
                                                                                    : step.loader;
        out << fmt::format("[{:7.3f} s] {:<8} {}\n", step.time, StepKind(step.kind), what);
    }
    if (run.completed)
        out << fmt::format("Loading completed after {} frames ({:.3f} s of game time).\n", run.frames, run.seconds);
    // The record is null when the loading did not complete, and is then left out here; the JSON
    // form keeps it as an explicit null.
    if (!record.is_null()) out << "Player record:\n" << record.dump(2) << '\n';
}

// Prints one document whether or not the loading completed; the reader tells by "completed" and
// "unfinished". The ordered JSON type keeps the keys in the order they are set here.
void PrintJson(const scenes::LoadingRun& run, const nlohmann::ordered_json& record, std::ostream& out) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const scenes::LoadingStep& step : run.steps) {
        nlohmann::ordered_json s;
        s["frame"] = step.frame;
        s["time"] = step.time;
        s["event"] = StepKind(step.kind);
        // Each step has either "progress" or "loader", never both, so "event" must be read first.
        if (step.kind == scenes::LoadingStep::Kind::Progress)
            s["progress"] = step.progress;
        else
            s["loader"] = step.loader;
        steps.push_back(std::move(s));
    }
    nlohmann::ordered_json unfinished = nlohmann::ordered_json::array();
    // A braced list of pairs that each begin with a text becomes one JSON object, here with the
    // keys "loader" and "started", not an array of arrays.
    for (const auto& [name, started] : run.unfinished) unfinished.push_back({{"loader", name}, {"started", started}});
    nlohmann::ordered_json doc;
    doc["completed"] = run.completed;
    doc["frames"] = run.frames;
    doc["seconds"] = run.seconds;
    doc["steps"] = std::move(steps);
    doc["unfinished"] = std::move(unfinished);
    doc["playerRecord"] = record;
    // Bytes that are not valid UTF-8 are printed as the replacement character; with the default
    // handler dump would throw and no document would come out.
    out << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void Load(const LoadOptions& options, Streams streams) {
    const fs::path dataDir = options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) throw ToolError(dataDir.string() + ": cannot create the data folder: " + ec.message());
    const fs::path assetsDir = StreamingAssetsDir(options.assetsDir);

    engine::EngineConfig config;
    config.fixedFrameTime = kFrameTime;
    config.persistentDataPath = dataDir;
    config.streamingAssetsPath = assetsDir;
    engine::Engine engine(config);
    // The scene is empty and must be registered before LoadScene names it below.
    engine.scenes().Register(kAfterLoadingScene, [] {});

    // An asset that cannot be loaded is logged and left out, and the loading still completes; a
    // check of the data must not call that a success.
    std::size_t errors = 0;
    // Declared outside the block because it is needed after the log capture ends.
    scenes::LoadingRun run;
    {
        const engine::LogCapture log(/*quiet=*/false);  // the lines still reach the console
        run = scenes::RunLoadingScene(engine, static_cast<int>(kLoadingTimeLimit / kFrameTime), /*noteSteps=*/true);
        // Counted inside the capture's lifetime and for the loading scene only; errors logged by
        // the scene switch further down do not count.
        errors = log.texts(engine::LogLevel::Error).size();
    }
    nlohmann::ordered_json record;  // null until the player data has loaded
    // The singleton is asked for only after a completed loading, and its record is turned into
    // JSON before the loading scene is left.
    if (run.completed) record = SingletonMono<PlayerData>::Instance()->playerRecord.ToJson();
    // Leaving the loading scene flushes the player data, as the game's first scene switch does.
    engine.scenes().LoadScene(kAfterLoadingScene);

    if (options.json)
        PrintJson(run, record, streams.out);
    else
        PrintText(run, record, streams.out);
    // An unfinished loading is reported ahead of logged errors. The names are joined as in "A, B
    // (not started)", which tells a loader that hangs from one whose turn never came.
    if (!run.completed) {
        std::string waiting;
        for (const auto& [name, started] : run.unfinished) {
            if (!waiting.empty()) waiting += ", ";
            waiting += name;
            if (!started) waiting += " (not started)";
        }
        throw ToolError(fmt::format("the loading did not complete within {:.0f} s of game time; waiting for: {}",
                                    kLoadingTimeLimit, waiting));
    }
    if (errors > 0)
        throw ToolError(fmt::format("the loading completed, but with {} {} (logged above)", errors,
                                    errors == 1 ? "error" : "errors"));
}

void ShowPrefs(const std::string& dataDir, Streams streams) {
    const fs::path file = fs::path(dataDir) / engine::PreferenceStore::kFileName;
    // Tested apart from reading, so that a player without saved preferences gets a clearer message
    // than a read error.
    if (!fs::exists(file)) throw ToolError(file.string() + ": no preference file here yet");
    engine::PreferenceMap values;
    try {
        values = engine::DecodePreferences(ReadWholeFile(file, engine::PreferenceStore::kMaxFileBytes));
    } catch (const engine::PreferenceFormatError& e) {
        throw ToolError(file.string() + ": " + e.what());
    }
    streams.out << file.string() << ": " << values.size() << (values.size() == 1 ? " key" : " keys") << '\n';
    std::vector<std::string> tooDeep;  // keys whose JSON is refused, named once everything is shown
    for (const auto& [key, value] : values) {
        // The order of the tests matters only for the last branch, which takes whatever is neither
        // text nor integer to be a float; a further kind in the map would make std::get throw
        // there and needs its own branch.
        if (const auto* text = std::get_if<std::string>(&value)) {
            // JSON nested deeper than any record is not parsed: printing it indented would take
            // memory with the square of its depth, and walking it a stack as deep.
            if (const auto problem = engine::JsonNestingProblem(*text)) {
                streams.out << key << " (string, " << text->size() << " bytes): not shown, its JSON is " << *problem
                            << '\n';
                tooDeep.push_back(key + ": its JSON is " + *problem);
                continue;
            }
            // A record stored as JSON is shown indented; any other text as a JSON string.
            const nlohmann::ordered_json json = nlohmann::ordered_json::parse(*text, nullptr, false);
            // Parsing is told not to throw, so text that is no JSON comes back as discarded. Bare
            // values such as 12 or true do parse but count as plain text: a stored text 12 is
            // shown in quotes as a string, and so stays distinct from the integer 12.
            if (!json.is_discarded() && (json.is_object() || json.is_array()))
                streams.out << key << " (string, JSON):\n" << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
            else
                streams.out << key << " (string): " << nlohmann::json(*text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
            streams.out << key << " (int): " << *number << '\n';
        } else {
            // The default format gives the shortest decimal that reads back as the same float, so
            // 0.1 is shown as 0.1 and not with the digits of its binary value.
            streams.out << key << " (float): " << fmt::format("{}", std::get<float>(value)) << '\n';
        }
    }
    // Thrown after the loop, so one refused value does not hide the keys that follow it.
    if (!tooDeep.empty()) throw ToolError(file.string() + ": " + fmt::format("{}", fmt::join(tooDeep, "; ")));
}

}  // namespace

void AddDataCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* load = app.add_subcommand("load", "Run the loading scene headless and print what it loaded.");
    auto options = std::make_shared<LoadOptions>();
    load->add_option("--data-dir", options->dataDir, "Folder of the player data (made if missing)")->required();
    load->add_option("--assets-dir", options->assetsDir, "The streaming-assets folder (default: the built one)");
    load->add_flag("--json", options->json, "Print one JSON document instead of text");
    // The callback runs while the command line is parsed and only stores the job. The shared
    // options outlive this function, since parsing fills them after it has returned, and command
    // must live at least as long as the parse.
    load->callback([&command, options, streams] { command = [options, streams] { Load(*options, streams); }; });

    CLI::App* prefs = app.add_subcommand("prefs", "Work with the player's preference file.");
    prefs->require_subcommand(1);
    CLI::App* show = prefs->add_subcommand("show", "Print every key of the preference file with its kind and value.");
    auto dataDir = std::make_shared<std::string>();
    show->add_option("--data-dir", *dataDir, "Folder of the player data")->required();
    show->callback([&command, dataDir, streams] { command = [dataDir, streams] { ShowPrefs(*dataDir, streams); }; });
}

}  // namespace rr::tool

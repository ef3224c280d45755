/*
 * Adds the `level` subcommand, which makes song texts from charts and checks song texts against
 * the limits. Parsing does none of the work: the callback of the chosen subcommand stores a
 * closure in `command` for the caller to run. Generating goes from chart to level to output file
 * to JSON summary; checking goes from song text to notes to JSON report. Chart, generator and song
 * format errors are rethrown as ToolError with the name of the input file in front.
 */
#include "tools/level/LevelCommands.h"

#include "game/song/SongFormatError.h"
#include "game/song/TextSongDataReader.h"
#include "tools/content/ContentChartLoader.h"
#include "tools/level/ContentNotesJson.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelGenerator.h"
#include "tools/level/SongTextWriter.h"
#include "tools/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <span>
#include <system_error>

namespace rr::tool {
namespace {

using level::ContentChart;

// Filled in by the option parser, which writes straight into these fields. Either notesJson is
// set, or contentFile together with difficulty; the options' rules keep the two apart.
struct GenerateArgs {
    std::string notesJson;  ///< a chart as `content notes` prints it
    std::string contentFile;  ///< or a content file and a difficulty
    std::string difficulty;
    bool plain = false;
    std::string out;
    std::uint64_t seed = 0;
};

// A chart and the file it came from, for messages.
struct LoadedChart {
    ContentChart chart;
    std::string source;
};

// The chart sources of `level generate`, one loader each. A new source (a content file and a
// difficulty) is one more loader, its options in AddLevelCommands and a line in LoadChart.
LoadedChart ChartFromNotesJson(const std::string& path) {
    try {
        return {level::ContentNotesFromJson(ReadWholeFile(path, input_limit::kChartJson)), path};
    } catch (const level::ContentNotesJsonError& e) {
        // Puts the file before the place in the chart, as in "chart.json: notes[3].type: not a
        // note kind (0 to 3): 7".
        throw ToolError(path + ": " + e.what());
    }
}

LoadedChart ChartFromContentFile(const GenerateArgs& args) {
    return {LoadContentChart(args.contentFile, DifficultyArgument(args.difficulty), args.plain), args.contentFile};
}

LoadedChart LoadChart(const GenerateArgs& args) {
    if (!args.notesJson.empty()) return ChartFromNotesJson(args.notesJson);
    return ChartFromContentFile(args);
}

void Generate(const GenerateArgs& args, Streams streams) {
    const auto [chart, source] = LoadChart(args);
    level::LevelOptions options;
    options.seed = args.seed;
    options.difficulty = std::string(Veltrano::Data::DifficultyName(chart.difficulty));
    level::GeneratedLevel generated;
    try {
        // Charts can be well formed and still unusable, for example without a single note; that
        // surfaces here, before the output is touched.
        generated = level::GenerateLevel(chart.notes, options);
    } catch (const level::LevelGeneratorError& e) {
        throw ToolError(source + ": " + e.what());
    }
    // Written before the summary is printed, so a failed write never leaves a summary naming a
    // level that was not saved.
    WriteFileAtomically(args.out, level::WriteSongText(generated.notes));
    const nlohmann::ordered_json summary = {{"out", args.out},
                                            {"difficulty", options.difficulty},
                                            {"seed", args.seed},
                                            {"stats", level::StatsToJson(generated.stats)}};
    // Paths may hold bytes that are not UTF-8, on which dump would throw by default; `replace`
    // prints a substitute character instead.
    streams.out << summary.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void Check(const std::string& file, Streams streams) {
    const std::string text = ReadWholeFile(file, input_limit::kSongText);
    NoteList notes;
    try {
        notes = TextSongDataReader().Read(text);
    } catch (const SongFormatError& e) {
        throw ToolError(file + ": " + e.what());
    }
    // An empty list has no element 0 to take the address of, so it becomes an empty span, which
    // CheckLevel reports as the broken rule "empty".
    const std::span<const NoteData> view = notes.empty() ? std::span<const NoteData>() : std::span(&notes[0], notes.size());
    const level::LevelReport report = level::CheckLevel(view, level::LevelLimits());
    // Starting with "file" keeps it at the top, since the ordered object appends the report's
    // members after it.
    nlohmann::ordered_json json = {{"file", file}};
    json.update(level::ReportToJson(report));
    streams.out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Thrown only after the report is printed, so the list of breaks is already out when the
    // command fails.
    if (!report.ok())
        throw ToolError(file + ": " + std::to_string(report.breaks.size()) + " broken level limits (listed above)");
}

}  // namespace

// `command` is captured by reference and set during parsing, so it must outlive the parse;
// `streams` is copied into the closures.
void AddLevelCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* level = app.add_subcommand("level", "Make levels (song texts) from content charts and check them.");
    level->require_subcommand(1);

    CLI::App* generate = level->add_subcommand(
        "generate", "Turn a content chart into a level song text; prints what the level is made of as JSON.");
    // The options keep references to these fields and write them after this function has returned.
    // Shared ownership lets the callback and the stored command hold the same object.
    auto args = std::make_shared<GenerateArgs>();
    CLI::Option* file = generate->add_option("FILE", args->contentFile, "The content file (encrypted; plain MIDI with --plain)");
    CLI::Option* difficulty = generate->add_option("--difficulty", args->difficulty, "The chart to use: SuperEasy, Easy, Normal, Advanced or SuperHard")
        ->check(kDifficultyNames);
    generate->add_flag("--plain", args->plain, "FILE is a plain MIDI file, not encrypted")->needs(file);
    CLI::Option* notesJson = generate->add_option("--notes-json", args->notesJson, "Or: the chart as JSON, as `content notes` prints it");
    // Ties FILE and --difficulty together in both directions and keeps --notes-json apart from
    // FILE, and so from --difficulty too.
    file->needs(difficulty)->excludes(notesJson);
    difficulty->needs(file);

    generate->add_option("--out", args->out, "The song text to write (replaced only once it is complete)")->required();
    generate->add_option("--seed", args->seed, "Seed of the platform choices; the same seed gives the same level")
        ->check(WholeNumberOf<std::uint64_t>());
    // The rules above act only on options that were given, so `level generate --out x` would
    // satisfy them without naming a chart. Counting the two sources here catches that.
    generate->callback([&command, args, streams, file, notesJson] {
        if (file->count() == 0 && notesJson->count() == 0)
            throw CLI::RequiredError("FILE (with --difficulty) or --notes-json");
        command = [args, streams] { Generate(*args, streams); };
    });

    CLI::App* check = level->add_subcommand(
        "check", "Report as JSON whether a song text keeps every level limit, and which notes break which; "
                 "exit status 1 when one is broken.");
    // Shared for the same reason as the arguments of `generate`: the parser fills the string in
    // later.
    auto song = std::make_shared<std::string>();
    check->add_option("SONG", *song, "The song text")->required();
    check->callback([&command, song, streams] { command = [song, streams] { Check(*song, streams); }; });
}

}  // namespace rr::tool

/*
 * Implements the build and info subcommands on top of a common Load, which turns an arrangement
 * source into the arrangement, its performance and its charts. Build makes these into a MIDI file
 * and prints one line about it; Info prints either the figures of the whole song or the notes of
 * one chart. Positions are kept in ticks and become seconds only for printing, through
 * TickSeconds. Nothing runs during option parsing: the callbacks only store the work in command.
 */
#include "tools/arrange/ArrangeCommands.h"

#include "tools/arrange/ArrangeError.h"
#include "tools/arrange/ArrangementParser.h"
#include "tools/arrange/ChartBuilder.h"
#include "tools/arrange/GeneralMidi.h"
#include "tools/arrange/Performance.h"
#include "tools/arrange/SongMidi.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rr::tool {
namespace {

using namespace rr::arrange;

struct BuildOptions {
    std::string source;
    std::string out;
    bool chartOnly = false;
};

struct Song {
    Arrangement arrangement;
    Performance performance;
    // Indexed by the number of the difficulty, so their order matters: Build takes Easy from place
    // 1 and Info casts a Difficulty to an index.
    std::vector<Chart> charts;
};

Song Load(const std::string& path) {
    try {
        // The steps build on each other: the performance needs the arrangement, and the charts
        // need both.
        Song song{LoadArrangement(path), {}, {}};
        song.performance = Perform(song.arrangement);
        song.charts = BuildCharts(song.arrangement, song.performance);
        return song;
    } catch (const ArrangeError& e) {
        // Passed on as a ToolError, the tools' own kind of failure; the text already names the
        // file and, where known, the line.
        throw ToolError(e.what());
    }
}

void Build(const BuildOptions& options, Streams streams) {
    const Song song = Load(options.source);
    const std::vector<std::uint8_t> bytes =
        BuildSongMidi(song.arrangement, song.performance, song.charts, {options.chartOnly});
    // A file that already holds these bytes is left as it is, so what is made from it (the
    // rendered audio) is not made again.
    const bool same = !WriteFileAtomically(
        options.out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const auto& easy = song.charts[1];
    streams.out << fmt::format("{}: {:.1f} s, {} parts, {} Easy chart notes -> {}{}\n", song.arrangement.title,
                               TickSeconds(song.arrangement, song.performance.length),
                               options.chartOnly ? 0 : song.arrangement.parts.size(), easy.notes.size(), options.out,
                               same ? " (unchanged)" : "");
}

struct InfoOptions {
    std::string source;
    std::string notes;  // a difficulty whose chart is listed note by note
};

// One line a note: time, lane drawn across the lanes, hold length, and where in the song it is.
void ListNotes(const Song& song, const Chart& chart, Streams streams) {
    const Arrangement& a = song.arrangement;
    const Tick bar = a.barTicks();
    const Tick beat = BeatTicks(a);
    for (const ChartNote& note : chart.notes) {
        // Ends on the last section that starts at or before the note, which relies on the sections
        // being in order of time and on there being at least one. With starts at 0 and 1920, a
        // note at 1920 belongs to the second.
        const SectionSpan* span = &song.performance.sections.front();
        for (const SectionSpan& s : song.performance.sections)
            if (note.start >= s.start) span = &s;
        // Bars and beats are counted from the section's start, not the song's. With bars of 1920
        // ticks and beats of 480, an offset of 2640 is one whole bar and 720 ticks, printed as bar
        // 2, beat 2.5.
        const Tick in = note.start - span->start;
        std::string lanes(static_cast<std::size_t>(chart.rules.lanes), '.');
        // Lanes count from 0, so a held note in lane 2 of 4 is drawn "..H."; a lane outside the
        // chart's lanes would write past the string.
        lanes[static_cast<std::size_t>(note.lane)] = note.hold ? 'H' : 'o';
        streams.out << fmt::format("{:8.3f}  {}  {:<10} bar {:>2} beat {:<5g}{}\n", TickSeconds(a, note.start), lanes,
                                   span->section->name, in / bar + 1, static_cast<double>(in % bar) / beat + 1,
                                   note.hold ? fmt::format("  hold {:.2f} s", TickSeconds(a, note.end - note.start)) : "");
    }
}

void Info(const InfoOptions& options, Streams streams) {
    const Song song = Load(options.source);
    if (!options.notes.empty()) {
        const auto difficulty = Veltrano::Data::ParseDifficulty(options.notes);
        // NUM_TYPE is refused too, because it names no difficulty and the value becomes an index
        // into the charts below.
        if (!difficulty || *difficulty == Veltrano::Data::Difficulty::NUM_TYPE)
            throw ToolError("--notes " + options.notes + ": not a difficulty (SuperEasy, Easy, Normal, Advanced, SuperHard)");
        ListNotes(song, song.charts[static_cast<std::size_t>(*difficulty)], streams);
        return;
    }
    const Arrangement& a = song.arrangement;
    int bars = 0;
    // Counts the sections as played, so one that is played twice adds its bars twice.
    for (const SectionSpan& span : song.performance.sections) bars += span.section->bars;
    streams.out << fmt::format("{} ({})\n", a.title, a.mood.empty() ? "no mood given" : a.mood);
    if (!a.source.empty()) streams.out << fmt::format("melody: {}\n", a.source);
    streams.out << fmt::format("tempo {:g} BPM, {}/{}, {} bars, {} sections played, {:.1f} s\n", a.bpm, a.numerator,
                               a.denominator, bars, song.performance.sections.size(),
                               TickSeconds(a, song.performance.length));
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        const Part& part = a.parts[i];
        // The channel is stored from 0 and shown from 1. For drums the program is printed as a kit
        // number instead of being looked up as an instrument name. The note count comes from the
        // performance, whose parts stand in the same order as the arrangement's.
        streams.out << fmt::format("  part {:<10} {:<8} channel {:>2}  {:<26} {:>5} notes\n", part.name,
                                   PartKindName(part.kind), part.channel + 1,
                                   part.kind == PartKind::Drums ? fmt::format("kit {}", part.program)
                                                                : std::string(ProgramName(part.program)),
                                   song.performance.parts[i].size());
    }
    for (const Chart& chart : song.charts) {
        // The start values lie outside the expected gaps, so that the first real gap replaces
        // both.
        double smallest = 1e9, largest = 0.0;
        int holds = 0;
        for (std::size_t i = 0; i < chart.notes.size(); ++i) {
            holds += chart.notes[i].hold ? 1 : 0;
            // The first note has no gap before it but still counts as a hold, so the skip comes
            // after the count.
            if (i == 0) continue;
            // ChartGapFrom chooses the point in the previous note from which the gap is measured.
            // If those points lie at 0 and 0.5 s and the next notes start at 0.5 and 2 s, the gaps
            // are 0.5 and 1.5 s.
            const double gap = TickSeconds(a, chart.notes[i].start - ChartGapFrom(chart.notes[i - 1]));
            smallest = std::min(smallest, gap);
            largest = std::max(largest, gap);
        }
        const double seconds = TickSeconds(a, song.performance.length);
        // The last key is included: a low key of 60 with 4 lanes prints 60-63. Notes a second are
        // averaged over the whole song, including any stretch without notes.
        streams.out << fmt::format("  chart {:<10} keys {}-{}  {:>4} notes ({:>3} holds), {:.2f} a second, gaps "
                                   "{:.2f}-{:.2f} s\n",
                                   Veltrano::Data::DifficultyName(chart.rules.difficulty), chart.rules.lowKey,
                                   chart.rules.lowKey + chart.rules.lanes - 1, chart.notes.size(), holds,
                                   static_cast<double>(chart.notes.size()) / seconds, smallest, largest);
    }
}

}  // namespace

void AddArrangeCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* arrange = app.add_subcommand("arrange", "Work with song arrangements (songs/<Name>/<Name>.arr).");
    arrange->require_subcommand(1);

    CLI::App* build = arrange->add_subcommand(
        "build", "Write the song as a Standard MIDI File with its parts and the \"Chart\" track of every difficulty.");
    // Shared because CLI11 writes into these fields after this function has returned; the callback
    // and the stored command each keep the options alive.
    auto options = std::make_shared<BuildOptions>();
    build->add_option("SOURCE", options->source, "The arrangement source")->required();
    build->add_option("--out", options->out, "The MIDI file to write")->required();
    build->add_flag("--chart-only", options->chartOnly,
                    "Write only the conductor and chart tracks (the content file the game reads charts from)");
    // The outer lambda runs during the parse and only fills command, which it holds by reference;
    // the inner one does the work later, with the options complete.
    build->callback([&command, options, streams] { command = [options, streams] { Build(*options, streams); }; });

    CLI::App* info = arrange->add_subcommand("info", "Print the song's length, its parts and its charts' figures.");
    auto infoOptions = std::make_shared<InfoOptions>();
    info->add_option("SOURCE", infoOptions->source, "The arrangement source")->required();
    info->add_option("--notes", infoOptions->notes, "List this difficulty's chart note by note (e.g. Easy)");
    info->callback([&command, infoOptions, streams] {
        command = [infoOptions, streams] { Info(*infoOptions, streams); };
    });
}

}  // namespace rr::tool

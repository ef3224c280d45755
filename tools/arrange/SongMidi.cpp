/*
 * Turns a song, its performed notes and its charts into the bytes of a MIDI file. BuildSongMidi
 * collects the tracks in a fixed order: conductor, then the parts unless the options leave them
 * out, then the chart. Each helper fills one MidiTrack with events at ticks counted from the
 * song's start and closes it with EndAt. Entry i of performance.parts must belong to entry i of
 * song.parts, since the two lists are walked by one index.
 */
#include "tools/arrange/SongMidi.h"

#include "tools/arrange/GeneralMidi.h"
#include "tools/arrange/MidiWriter.h"

#include <algorithm>

namespace rr::arrange {
namespace {

constexpr std::uint8_t kText = 0x01;
constexpr std::uint8_t kTrackName = 0x03;
constexpr std::uint8_t kInstrumentName = 0x04;
constexpr std::uint8_t kMarker = 0x06;
constexpr std::uint8_t kTempo = 0x51;
constexpr std::uint8_t kTimeSignature = 0x58;
constexpr std::uint8_t kKeySignature = 0x59;

MidiTrack Conductor(const Arrangement& song, const Performance& performance) {
    MidiTrack track;
    track.Text(0, kTrackName, song.title);
    if (!song.source.empty()) track.Text(0, kText, "Melody: " + song.source);
    // MIDI stores the denominator as an exponent of two: 4 becomes 2, 8 becomes 3.
    int log2 = 0;
    while ((1 << log2) < song.denominator) ++log2;
    track.Meta(0, kTimeSignature,
               {static_cast<std::uint8_t>(song.numerator), static_cast<std::uint8_t>(log2), 24, 8});
    // Flats are negative and travel as a two's complement byte: three flats, -3, become 0xFD.
    track.Meta(0, kKeySignature, {static_cast<std::uint8_t>(static_cast<std::int8_t>(song.keySharps)),
                                  static_cast<std::uint8_t>(song.minor ? 1 : 0)});
    // A tempo event holds 24 bits, high byte first: 500000 microseconds is 0x07A120, sent as 07 A1
    // 20.
    const auto mpq = static_cast<std::uint32_t>(song.microsecondsPerQuarter);
    track.Meta(0, kTempo, {static_cast<std::uint8_t>(mpq >> 16), static_cast<std::uint8_t>(mpq >> 8),
                           static_cast<std::uint8_t>(mpq)});
    for (const SectionSpan& span : performance.sections) track.Text(span.start, kMarker, span.section->name);
    track.EndAt(performance.length);
    return track;
}

MidiTrack PartTrack(const Part& part, const std::vector<Note>& notes, Tick length) {
    MidiTrack track;
    track.Text(0, kTrackName, part.name);
    if (part.kind != PartKind::Drums) track.Text(0, kInstrumentName, ProgramName(part.program));
    track.Program(0, part.channel, part.program);
    track.Controller(0, part.channel, 7, part.volume);
    track.Controller(0, part.channel, 10, part.pan);
    track.Controller(0, part.channel, 91, part.reverb);
    track.Controller(0, part.channel, 93, part.chorus);
    // Events are added note by note, not in time order: in a chord, the second note's start
    // follows the first note's end.
    for (const Note& note : notes) {
        track.NoteOn(note.start, part.channel, note.key, note.velocity);
        track.NoteOff(note.end, part.channel, note.key);
    }
    track.EndAt(length);
    return track;
}

MidiTrack ChartTrack(const std::vector<Chart>& charts, Tick length) {
    MidiTrack track;
    track.Text(0, kTrackName, kChartTrackName);
    track.Controller(0, kChartChannel, 7, 0);
    // A chart note may end after the song does; the track's end then moves out to it, so no note
    // off lands behind the end.
    Tick end = length;
    for (const Chart& chart : charts) {
        for (const ChartNote& note : chart.notes) {
            track.NoteOn(note.start, kChartChannel, chart.rules.lowKey + note.lane, 100);
            track.NoteOff(note.end, kChartChannel, chart.rules.lowKey + note.lane);
            end = std::max(end, note.end);
        }
    }
    track.EndAt(end);
    return track;
}

}  // namespace

std::vector<std::uint8_t> BuildSongMidi(const Arrangement& song, const Performance& performance,
                                        const std::vector<Chart>& charts, const SongMidiOptions& options) {
    std::vector<MidiTrack> tracks;
    tracks.push_back(Conductor(song, performance));
    if (!options.chartOnly)
        for (std::size_t i = 0; i < song.parts.size(); ++i)
            tracks.push_back(PartTrack(song.parts[i], performance.parts[i], performance.length));
    tracks.push_back(ChartTrack(charts, performance.length));
    return WriteMidiFile(tracks, static_cast<int>(kTicksPerQuarter));
}

}  // namespace rr::arrange

#pragma once
// Arrangement: one song as its source text describes it, checked and with every bar resolved
// ('%' copies, sticky durations, chord lengths). Times inside a bar are ticks from the bar's start
// at kTicksPerQuarter; Performance turns this into timed notes.
//
// What lives here: the song header, the parts (instruments and their MIDI channels), the named
// patterns (drum grids, bass and harmony step grids), the sections with their bars and the form.
// It does not know MIDI files or charts.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::arrange {

using Tick = std::int64_t;
/// MIDI resolution of everything we write.
inline constexpr Tick kTicksPerQuarter = 480;

enum class PartKind { Melody, Harmony, Bass, Drums };
/// The kind's word in arrangement sources and messages: "melody", "harmony", "bass", "drums".
std::string_view PartKindName(PartKind kind);

struct Part {
    std::string name;
    PartKind kind = PartKind::Melody;
    int program = 0;    ///< General MIDI program 0-127; for drums the kit (0 standard, 40 brush...)
    int channel = 0;    ///< 0-15; drums are always 9
    int volume = 100;   ///< controller 7
    int pan = 64;       ///< controller 10, 64 the centre
    int reverb = 40;    ///< controller 91
    int chorus = 0;     ///< controller 93
    int low = 0;        ///< lowest key harmony voicings and bass roots may use
    int high = 127;     ///< highest such key
    int transpose = 0;  ///< semitones added to every note of a melody part
    bool powerChords = false;  ///< harmony voiced as root, fifth and octave ("voicing power")
    int line = 0;
};

struct Chord {
    std::string symbol;          ///< as written: "F#m7/C#"
    int root = 0;                ///< pitch class 0-11, C = 0
    int bass = 0;                ///< pitch class of the lowest note; the root unless a slash chord
    std::vector<int> intervals;  ///< semitones above the root, ascending, 0 first
};

/// A chord held from `start` (ticks into the bar) for `length` ticks; no chord is "N.C.".
struct ChordSpan {
    Tick start = 0;
    Tick length = 0;
    std::optional<Chord> chord;
};

struct MelodyNote {
    Tick start = 0;   ///< ticks into the bar
    Tick length = 0;  ///< ticks
    int key = -1;     ///< MIDI key; -1 a rest
    bool tie = false;       ///< joins the next note of the same key
    bool accent = false;    ///< '>': louder
    bool staccato = false;  ///< '\'': half length

    bool operator==(const MelodyNote&) const = default;
};

/// A bass or harmony grid: one character a step, the steps splitting one bar evenly.
struct StepPattern {
    std::string name;
    std::string steps;
    int line = 0;  ///< 0 for a built-in pattern
};

struct DrumRow {
    int key = 0;  ///< General MIDI percussion key
    std::string steps;
};

struct DrumPattern {
    std::string name;
    std::vector<DrumRow> rows;
    int line = 0;
};

struct Dynamics {
    int from = 85;  ///< velocity at the section's start (mf)
    int to = 85;    ///< velocity reached at its end; equal to `from` for a steady level
};

/// The bars one part plays in one section.
struct PartBars {
    std::vector<std::vector<MelodyNote>> melody;  ///< melody parts: the notes of each bar
    std::vector<std::string> patterns;            ///< other parts: a pattern name a bar
    int line = 0;
};

struct Section {
    std::string name;
    int line = 0;
    int bars = 0;
    std::vector<std::vector<ChordSpan>> chords;  ///< a list a bar; empty without a chords line
    std::map<std::string, PartBars> parts;       ///< by part name; a part not listed rests
    Dynamics dynamics;
    int transpose = 0;               ///< semitones for every pitched part (a key change)
    std::vector<std::string> chart;  ///< chart sources (part names, "beat"); empty: the default
    int chartLine = 0;
};

struct Arrangement {
    std::string file;  ///< for messages
    std::string title;
    std::string source;  ///< where the melody comes from
    std::string mood;
    double bpm = 120.0;
    int microsecondsPerQuarter = 500000;  ///< the one tempo of the song, as written to the file
    int numerator = 4;
    int denominator = 4;
    int keySharps = 0;  ///< key signature: sharps (positive) or flats (negative)
    bool minor = false;
    std::vector<Part> parts;
    std::map<std::string, StepPattern> bassPatterns;
    std::map<std::string, StepPattern> harmonyPatterns;
    std::map<std::string, DrumPattern> drumPatterns;
    std::vector<Section> sections;
    std::vector<std::size_t> form;  ///< indices into `sections`, repeats written out

    Tick barTicks() const { return kTicksPerQuarter * 4 * numerator / denominator; }
    const Section* FindSection(const std::string& name) const;
    const Part* FindPart(const std::string& name) const;
};

}  // namespace rr::arrange

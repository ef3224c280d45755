#pragma once
// A small song for the MIDI and chart tests: every kind of part, a long melody note, fast notes,
// a melody rest longer than 2 s with the drums silent too, ghost strokes and two sections.

#include "tools/arrange/ArrangementParser.h"
#include "tools/arrange/ChartBuilder.h"
#include "tools/arrange/Performance.h"

#include <string>
#include <vector>

namespace rr::arrange::test {

inline const char* const kFixtureSong = R"(title  Fixture
tempo  120
time   4/4
key    G major
part lead  melody  program flute volume 101
part keys  harmony program electric-piano-1 volume 77
part bass  bass    program 33
part drums drums   kit standard volume 90

pattern harmony comp . x . x
pattern bass    walk 1 5 8 5
pattern drums beat
  kick   x . . . x . . .
  snare  . . x . . . x .
  hat    o o o o o o o o

section Verse
  chords | G | Em | C | D7 |
  lead   | G4 A4 B4 D5 | E5:2 D5:1 B4:0.5 A4:0.5 | G4:0.5 A4 B4 C5 D5:2 | D5:4 |
  keys   comp
  bass   walk
  drums  beat

section Rest
  chords | G | G | C | G |
  lead   | r:4 | r:4 | r:4 | G5:1 F#5:0.5 E5 D5:0.5 C5 B4 A4 |
  keys   | comp | comp | comp | comp |

form Verse Rest Verse
)";

struct FixtureSong {
    Arrangement song;
    Performance performance;
    std::vector<Chart> charts;
};

inline FixtureSong MakeSong(const std::string& text) {
    FixtureSong f{ParseArrangement(text, "fixture.arr"), {}, {}};
    f.performance = Perform(f.song);
    f.charts = BuildCharts(f.song, f.performance);
    return f;
}

/// Seconds at which the last note of any part ends.
inline double LastSound(const FixtureSong& f) {
    Tick end = 0;
    for (const auto& part : f.performance.parts)
        for (const Note& note : part) end = std::max(end, note.end);
    return TickSeconds(f.song, end);
}

}  // namespace rr::arrange::test

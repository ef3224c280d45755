#pragma once
// Performance: an arrangement played out, every part as timed notes in ticks from the song's start.
// Melody bars give their notes (ties joined, transposed); chord symbols are voiced for harmony
// parts (each voicing close to the one before) and give roots, thirds and fifths to bass parts
// through the parts' step patterns; drum patterns give hits. Velocities follow the section's
// dynamics and the metre (downbeats a little louder) and the notes' accents.

#include "tools/arrange/Arrangement.h"

#include <vector>

namespace rr::arrange {

struct Note {
    Tick start = 0;
    Tick end = 0;  ///< note-off tick, after start
    int key = 0;
    int velocity = 0;  ///< 1-127
    bool ghost = false;  ///< a drum's ghost stroke ('o'): felt, not a beat to play
};

struct SectionSpan {
    const Section* section = nullptr;
    Tick start = 0;
    Tick end = 0;
};

struct Performance {
    std::vector<std::vector<Note>> parts;  ///< one list per Arrangement::parts entry, by start tick
    std::vector<SectionSpan> sections;     ///< the form in order
    Tick length = 0;                       ///< ticks of the whole form
};

/// Throws nothing for a parsed arrangement: the parser has checked what could fail.
Performance Perform(const Arrangement& song);

/// Ticks of one beat: a quarter note in simple time, a dotted quarter in 6/8, 9/8 and 12/8.
Tick BeatTicks(const Arrangement& song);
/// How strong a position in the bar is: 4 the downbeat, 3 the middle of a bar of 2 or 4 beats,
/// 2 another beat, 1 half a beat, 0 anything finer.
int MetricLevel(const Arrangement& song, Tick tickInBar);
/// Seconds from the song's start at its one tempo.
double TickSeconds(const Arrangement& song, Tick tick);

}  // namespace rr::arrange

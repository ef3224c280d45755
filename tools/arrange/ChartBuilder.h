#pragma once
// The game's note charts, derived from a performance: one chart per difficulty, each a list of
// notes with a lane and, for long melody notes, a hold.
//
//   - candidates: onsets of the parts a section's chart follows (by default the first melody part
//     and the drums: kicks, snares, toms and crashes, other hits only for SuperHard; never ghost
//     strokes), or its beats;
//   - each candidate gets a strength from its place in the bar, more for long notes, less for drums;
//   - per difficulty the strongest candidates are taken first, each kept only if it leaves the
//     difficulty's minimum gap to its neighbours (from a tap's start or a hold's release to the
//     next start); a melody note of a beat or more becomes a hold that ends one gap before the
//     note does, and is cut short so the next note can come within 2 s of its start;
//   - wherever one note's start is more than 2 s from the next (and at the song's start and end),
//     notes on the beat fill the rest;
//   - lanes follow the melody's contour within the section's range, repeat on repeated pitches
//     and move at most 2 lanes between notes less than 0.5 s apart.

#include "game/content/Difficulty.h"
#include "tools/arrange/Arrangement.h"
#include "tools/arrange/Performance.h"

#include <array>
#include <vector>

namespace rr::arrange {

struct ChartRules {
    Veltrano::Data::Difficulty difficulty;
    int lowKey;         ///< the band's first key; lane n is lowKey + n
    int lanes;          ///< 5, or 7 for Advanced
    double minGap;      ///< seconds from a tap's start or a hold's release to the next note's start
    int minStrength;    ///< weaker candidates are left out
    double fillSpacing; ///< seconds between the beat notes that fill a long rest
};

/// The five difficulties, SuperEasy first.
const std::array<ChartRules, 5>& ChartRuleTable();

/// Longest time from one chart note's start to the next, seconds.
inline constexpr double kMaxChartGap = 2.0;
/// Moves of more than 2 lanes need this much time from a note (a hold's release) to the next, seconds.
inline constexpr double kWideMoveTime = 0.5;

struct ChartNote {
    Tick start = 0;
    Tick end = 0;  ///< note-off; a tap ends a few ticks after its start, a hold when it is let go
    int lane = 0;
    bool hold = false;
};

/// Where the gap to the next note is measured from: a tap's start, a hold's release.
inline Tick ChartGapFrom(const ChartNote& note) { return note.hold ? note.end : note.start; }

struct Chart {
    ChartRules rules;
    std::vector<ChartNote> notes;  ///< by start; never overlapping
};

/// One chart per difficulty, in the table's order.
std::vector<Chart> BuildCharts(const Arrangement& song, const Performance& performance);

}  // namespace rr::arrange

#pragma once
// A content chart made ready for the level: checked, put in time order, lanes brought into the
// track, and notes too close to tell apart merged into one beat.

#include "game/content/NoteData.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace rr::level {

/// A chart the generator cannot use: no notes, or a note with a time, hold or lane that makes no
/// sense. The message names the note by its place in the chart.
class LevelGeneratorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One beat of the level: where a chart note (or a few merged ones) is struck, and how long held.
struct ChartBeat {
    float time = 0.0f;  ///< seconds
    float end = 0.0f;   ///< seconds; the end of the longest hold merged in, `time` for a tap
    int lane = 0;       ///< 0 to lane count − 1
    bool held = false;  ///< some merged note is held (a Multi note, or one with a duration)
};

struct ChartCleanup {
    std::size_t merged = 0;         ///< chart notes folded into the beat before them
    std::size_t lanesClamped = 0;   ///< notes whose lane lay beyond the chart's lanes
};

/// Beats in time order, no two closer than `minSpacing`. Throws LevelGeneratorError for an empty
/// chart, a time that is negative or not finite, a negative or non-finite hold, or a negative lane.
std::vector<ChartBeat> PrepareBeats(std::span<const Veltrano::Data::NoteData> chart, int laneCount, float minSpacing,
                                    ChartCleanup& cleanup);

}  // namespace rr::level

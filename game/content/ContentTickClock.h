#pragma once
// ContentTickClock: seconds of a content file's absolute ticks.
//
// - Timed in ticks per quarter note: 500000 us per quarter note until the first tempo event, then
//   each tempo event from its tick on (events of all tracks; at equal ticks the later one counts).
//   Seconds per tick of a tempo = tempo / 1000000 / ticks per quarter note, in floats.
// - Timed in SMPTE frames: a fixed 1 / (frames per second * ticks per frame); tempo plays no part.
// With one tempo at tick 0 a time is exactly (seconds per tick) * ticks in float arithmetic.

#include "game/content/BinaryContentFile.h"

#include <cstdint>
#include <vector>

namespace Veltrano {

class ContentTickClock {
public:
    explicit ContentTickClock(const BinaryContentFile& file);

    /// Seconds from the start of the song to `tick`.
    float Seconds(std::uint64_t tick) const;
    /// Seconds from tick `from` to tick `to` (to >= from).
    float Duration(std::uint64_t from, std::uint64_t to) const;

private:
    struct Segment {
        std::uint64_t tick;    ///< where this tempo starts
        double seconds;        ///< song time at `tick`
        float secondsPerTick;
    };
    const Segment& SegmentAt(std::uint64_t tick) const;
    double SecondsInSegment(const Segment& segment, std::uint64_t tick) const;

    std::vector<Segment> segments_;  ///< ascending ticks, the first at tick 0
};

}  // namespace Veltrano

/*
 * Turns absolute MIDI ticks into seconds through a list of segments, each with one constant tick
 * length. The constructor builds the list from the header and, unless the division is SMPTE, from
 * the tempo events. Seconds and Duration then find the segment of a tick and count on from that
 * segment's start time.
 */
#include "game/content/ContentTickClock.h"

#include <algorithm>
#include <memory>
#include <variant>

namespace Veltrano {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // us per quarter note: 120 beats per minute

float TempoSecondsPerTick(std::uint32_t microsecondsPerQuarter, std::int32_t ticksPerQuarter) {
    return static_cast<float>(microsecondsPerQuarter) / 1000000.0f / static_cast<float>(ticksPerQuarter);
}

// SMPTE division: the high byte is minus the frame rate (29 stands for 29.97 drop-frame), the low
// byte the ticks per frame. The header keeps the division's low 15 bits.
float SmpteSecondsPerTick(std::int32_t division15) {
    // The header dropped bit 15, so 0x80 restores the sign. For 0x6728 the high byte becomes 0xE7,
    // which is -25: 25 frames of 0x28 = 40 ticks, or 0.001 s per tick.
    const auto highByte = static_cast<std::int8_t>(static_cast<std::uint8_t>(0x80 | ((division15 >> 8) & 0x7F)));
    const int frames = -static_cast<int>(highByte);
    const double framesPerSecond = frames == 29 ? 29.97 : frames;
    const int ticksPerFrame = division15 & 0xFF;
    return static_cast<float>(1.0 / (framesPerSecond * ticksPerFrame));
}

}  // namespace

ContentTickClock::ContentTickClock(const BinaryContentFile& file) {
    const BinaryContentHeader& header = file.MidiHeader();
    if (header.TimeFormat == MidiTimeFormat::FamesPerSecond) {
        segments_.push_back({0, 0.0, SmpteSecondsPerTick(header.deltaTicksPerQuarterNote)});
        return;
    }
    segments_.push_back({0, 0.0, TempoSecondsPerTick(kDefaultTempo, header.deltaTicksPerQuarterNote)});
    auto tempos = file.getAllMidiEventsofType(MidiChannelEvent::None, MidiMetaEvent::Tempo, true);
    // Stable, so events at the same tick keep their order and the loop below lets the last one
    // win.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a->deltaTimeFromStart < b->deltaTimeFromStart; });
    for (const auto& tempo : tempos) {
        const float spt = TempoSecondsPerTick(std::get<std::uint32_t>(tempo->Parameters[0]),
                                              header.deltaTicksPerQuarterNote);
        const std::uint64_t tick = tempo->deltaTimeFromStart;
        Segment& last = segments_.back();
        // Overwriting keeps the ticks strictly ascending; a tempo at tick 0 replaces the default
        // this way.
        if (tick == last.tick) {
            last.secondsPerTick = spt;
        } else {
            // The start time uses the tempo that ends here: at 480 ticks per quarter note and the
            // default tempo, a change at tick 960 starts at 1.0 s. push_back may move the
            // segments, so `last` must not be used afterwards.
            segments_.push_back({tick, SecondsInSegment(last, tick), spt});
        }
    }
}

const ContentTickClock::Segment& ContentTickClock::SegmentAt(std::uint64_t tick) const {
    // Finds the first segment starting after `tick`, so a tick on a boundary belongs to the new
    // tempo.
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                        [](std::uint64_t t, const Segment& s) { return t < s.tick; });
    return *(after - 1);  // the first segment starts at tick 0
}

double ContentTickClock::SecondsInSegment(const Segment& segment, std::uint64_t tick) const {
    return segment.seconds + static_cast<double>(segment.secondsPerTick * static_cast<float>(tick - segment.tick));
}

float ContentTickClock::Seconds(std::uint64_t tick) const {
    return static_cast<float>(SecondsInSegment(SegmentAt(tick), tick));
}

float ContentTickClock::Duration(std::uint64_t from, std::uint64_t to) const {
    const Segment& start = SegmentAt(from);
    const Segment& end = SegmentAt(to);
    // Multiplying the difference directly avoids the rounding of subtracting two song times.
    if (&start == &end) return start.secondsPerTick * static_cast<float>(to - from);
    return static_cast<float>(SecondsInSegment(end, to) - SecondsInSegment(start, from));
}

}  // namespace Veltrano

#pragma once
// Date-times of the player record as ISO 8601 text in local time: the wall-clock time with its
// offset from UTC and milliseconds, "2026-12-23T01:02:03.456+01:00", so that a record read back
// under another time zone still names the same moment.

#include <chrono>
#include <string>
#include <string_view>

namespace rr::LocalDateTime {

using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;

/// `time` as local ISO 8601 text with its UTC offset, to the millisecond.
std::string ToIso8601(TimePoint time);

/// Reads "YYYY-MM-DDThh:mm:ss", optionally with a fraction of a second and "Z" or "+hh:mm" /
/// "-hh:mm"; without an offset the time is local. Throws std::invalid_argument naming the text
/// when it is not such a date-time.
TimePoint ParseIso8601(std::string_view text);

/// `time` in local time as "YYYYMMDDThhmmss", for names (backup keys, file names).
std::string CompactStamp(TimePoint time);

}  // namespace rr::LocalDateTime

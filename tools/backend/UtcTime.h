#pragma once
// UtcTime: the back end's timestamps as ISO 8601 UTC text ("2026-12-26T10:00:00.123Z"): the time an
// event arrived, and the check of the time a client sent with it.
// Does not: parse the text into a time point or accept local times and offsets other than "Z".

#include <chrono>
#include <string>
#include <string_view>

namespace rr::backend {

/// `time` as "YYYY-MM-DDTHH:MM:SS.mmmZ", to the millisecond.
std::string FormatUtcTime(std::chrono::system_clock::time_point time);

/// True for "YYYY-MM-DDTHH:MM:SSZ" with an optional fraction of 1 to 9 digits before the "Z", each
/// field in its range (days up to 31, seconds up to 60 for a leap second).
bool IsUtcTimeText(std::string_view text);

}  // namespace rr::backend

/*
 * Turns a clock time into fixed-width UTC text and checks whether a text has that shape, keeping
 * no state between calls. The check goes by position: length and separators first, then the digit
 * groups between them, each read by one helper and compared with its range. The length of the
 * month is not looked at, so February 31 passes.
 */
#include "tools/backend/UtcTime.h"

#include <fmt/format.h>

#include <cstddef>

namespace rr::backend {
namespace {

// The number in text[at, at + digits), or -1 when one of them is not a digit.
int Field(std::string_view text, std::size_t at, std::size_t digits) {
    // Does no bounds check, so the caller must make sure that at + digits stays within the text.
    // Nine digits, the longest group read here, still fit an int.
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string FormatUtcTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // The day is rounded down, not toward zero, so the rest is never negative: one millisecond
    // before 1970 gives December 31, 1969 and 23:59:59.999.
    const auto millis = time_point_cast<milliseconds>(time);
    const auto day = floor<days>(millis);
    const year_month_day date{day};
    const hh_mm_ss clock{millis - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

bool IsUtcTimeText(std::string_view text) {
    // 0123456789012345678
    // YYYY-MM-DDTHH:MM:SS then [.fraction] Z
    constexpr std::size_t kSecondsEnd = 19;
    // The least length of 20 keeps every fixed index below inside the text.
    if (text.size() < kSecondsEnd + 1 || text.back() != 'Z') return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return false;
    const int year = Field(text, 0, 4), month = Field(text, 5, 2), day = Field(text, 8, 2);
    const int hour = Field(text, 11, 2), minute = Field(text, 14, 2), second = Field(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return false;
    // For "2026-12-26T10:00:00.123Z", 24 characters long, this is the 4 characters ".123".
    const std::string_view fraction = text.substr(kSecondsEnd, text.size() - 1 - kSecondsEnd);
    if (fraction.empty()) return true;
    if (fraction.front() != '.' || fraction.size() < 2 || fraction.size() > 10) return false;
    return Field(fraction, 1, fraction.size() - 1) >= 0;
}

}  // namespace rr::backend

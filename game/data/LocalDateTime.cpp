/*
 * Converts moments to text and back through the C library's std::tm. Writing floors the moment to
 * whole seconds, takes the local fields from the zone rules and adds the sub-second rest
 * separately. Reading moves one shared position through the text with small helpers, then chooses
 * the local or the UTC conversion by whether an offset follows. A text is accepted when it has
 * been consumed to its end; otherwise one helper throws.
 */
#include "game/data/LocalDateTime.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace rr::LocalDateTime {
namespace {

std::tm LocalTm(TimePoint time) {
    // Floored, not truncated, so moments before 1970 work too: -0.5 s becomes second -1 with 500
    // ms left over, never a negative fraction.
    const std::time_t seconds = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

// Reads exactly `digits` decimal digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int digits, int& out) {
    // Checking the length first lets the loop index freely. On failure `pos` may already have
    // moved, so callers must give up instead of trying again from it.
    if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos++];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

[[noreturn]] void Bad(std::string_view text) {
    throw std::invalid_argument("\"" + std::string(text) + "\" is not an ISO 8601 date-time");
}

}  // namespace

std::string ToIso8601(TimePoint time) {
    const std::tm tm = LocalTm(time);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            time - std::chrono::floor<std::chrono::seconds>(time))
                            .count();
    const long offset = tm.tm_gmtoff;  // seconds east of UTC
    const long absOffset = offset < 0 ? -offset : offset;
    // The sign is printed once and the parts come from the absolute value: -12600 s gives '-',
    // 12600 / 3600 = 3 and 3600-remainder 1800 / 60 = 30, so "-03:30".
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis, offset < 0 ? '-' : '+',
                       absOffset / 3600, absOffset % 3600 / 60);
}

TimePoint ParseIso8601(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
        Bad(text);
    // Digits accepts no sign, so hour, minute and second need no lower bound. Second 60 admits a
    // leap second, which the conversion carries into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) Bad(text);
    // The clock counts nanoseconds in 64 bits (about 1678 to 2262); a record's dates lie well inside.
    if (year < 1900 || year > 2200) Bad(text);

    std::chrono::nanoseconds fraction{0};
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // ".456" adds 400'000'000, 50'000'000 and 6'000'000 ns. After nine digits the scale is 0,
        // so further digits are consumed but add nothing.
        long long scale = 100'000'000;  // nanoseconds of the first digit
        const std::size_t first = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            fraction += std::chrono::nanoseconds((text[pos] - '0') * scale);
            scale /= 10;
            ++pos;
        }
        if (pos == first) Bad(text);
    }

    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    std::time_t seconds = 0;
    if (pos == text.size()) {
        tm.tm_isdst = -1;  // local time: let the zone rules say whether summer time applies
        seconds = std::mktime(&tm);
    } else {
        long offset = 0;
        if (text[pos] == 'Z') {
            ++pos;
        } else if (text[pos] == '+' || text[pos] == '-') {
            const bool negative = text[pos++] == '-';
            int offsetHours = 0, offsetMinutes = 0;
            if (!Digits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') || !Digits(text, pos, 2, offsetMinutes) ||
                offsetHours > 23 || offsetMinutes > 59)
                Bad(text);
            offset = (offsetHours * 3600L + offsetMinutes * 60L) * (negative ? -1 : 1);
        } else {
            Bad(text);
        }
        if (pos != text.size()) Bad(text);
        // The fields are wall-clock time at the given offset. timegm reads them as UTC whatever
        // the device's zone, and subtracting the offset corrects that: 01:02:03+01:00 becomes
        // 00:02:03 UTC.
        seconds = timegm(&tm) - offset;
    }
    return Clock::from_time_t(seconds) + std::chrono::duration_cast<Clock::duration>(fraction);
}

// Zero-padded fields from year down to second make stamps sort as text in local-time order.
std::string CompactStamp(TimePoint time) {
    const std::tm tm = LocalTm(time);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

}  // namespace rr::LocalDateTime

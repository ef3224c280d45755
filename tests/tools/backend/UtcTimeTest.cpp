/*
 * Checks both directions of the UTC time text: FormatUtcTime writes a fixed form with three digits
 * of fraction, and IsUtcTimeText decides whether a text is acceptable.
 */
#include "tools/backend/UtcTime.h"

#include <gtest/gtest.h>

namespace rr::backend {
namespace {

TEST(UtcTime, FormatsToTheMillisecondInUtc) {
    using namespace std::chrono;
    const sys_days day = 2026y / December / 26;
    // The fraction is cut, not rounded: 123.9 ms is written as .123.
    EXPECT_EQ(FormatUtcTime(day + 10h + 5min + 7s + 123ms + 900us), "2026-12-26T10:05:07.123Z");
    EXPECT_EQ(FormatUtcTime(sys_days{1970y / January / 1}), "1970-01-01T00:00:00.000Z");
    EXPECT_TRUE(IsUtcTimeText(FormatUtcTime(system_clock::now())));
}

// Second 60 passes as a leap second while 61 does not, and a fraction, when there is one, has one
// to nine digits. An offset of +00:00 is refused although it means the same as Z.
TEST(UtcTime, TakesOnlyUtcTimesWithTheirFieldsInRange) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"2026-12-26T10:00:00Z", true},
        {"2026-12-26T10:00:00.1Z", true},
        {"2026-12-26T23:59:60.123456789Z", true},
        {"2026-12-26T10:00:00.1234567890Z", false},  // ten digits of fraction
        {"2026-12-26T10:00:00.Z", false},
        {"2026-12-26T10:00:00", false},
        {"2026-12-26T10:00:00+00:00", false},
        {"2026-12-26 10:00:00Z", false},
        {"2026-13-26T10:00:00Z", false},
        {"2026-00-26T10:00:00Z", false},
        {"2026-12-32T10:00:00Z", false},
        {"2026-12-26T24:00:00Z", false},
        {"2026-12-26T10:60:00Z", false},
        {"2026-12-26T10:00:61Z", false},
        {"2026-1a-26T10:00:00Z", false},
        {"", false},
        {"Z", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUtcTimeText(c.text), c.ok) << c.text;
}

}  // namespace
}  // namespace rr::backend

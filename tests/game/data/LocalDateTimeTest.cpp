// Date-times of the player record as local ISO 8601 text.

#include "game/data/LocalDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <stdexcept>
#include <string>

namespace rr {
namespace {

using namespace std::chrono_literals;
using LocalDateTime::Clock;

// Runs the test body under a given time zone, restoring the previous one afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The value is copied at once, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ for its local time conversions.
        tzset();
    }
    ~ZoneScope() {
        if (previous_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", previous_.c_str(), 1);
        tzset();
    }

private:
    std::string previous_;
};

TEST(LocalDateTimeTest, WritesLocalTimeWithItsOffsetAndReadsItBackExactly) {
    // In this POSIX notation the sign is reversed: CET-1 means one hour ahead of UTC. Summer time
    // runs from the last Sunday in March to the last Sunday in October.
    const ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const Clock::time_point winter = Clock::from_time_t(1797984123) + 456ms;  // 2026-12-23T00:02:03.456Z
    EXPECT_EQ(LocalDateTime::ToIso8601(winter), "2026-12-23T01:02:03.456+01:00");
    EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23T01:02:03.456+01:00"), winter);
    // The compact stamp is local time too, without milliseconds or offset.
    EXPECT_EQ(LocalDateTime::CompactStamp(winter), "20261223T010203");
    // Midnight UTC on 21 June 2026, when summer time applies.
    const Clock::time_point summer = Clock::from_time_t(1782000000);
    EXPECT_TRUE(LocalDateTime::ToIso8601(summer).ends_with("+02:00"));
    EXPECT_EQ(LocalDateTime::ParseIso8601(LocalDateTime::ToIso8601(summer)), summer);
}

TEST(LocalDateTimeTest, ReadsOtherZonesUtcAndTextsWithoutOffsetAsLocal) {
    const ZoneScope zone("UTC0");
    const Clock::time_point t = Clock::from_time_t(1797984123);
    EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23T00:02:03Z"), t);
    // 19:02:03 at five hours behind UTC is 00:02:03 UTC on the next day.
    EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-22T19:02:03-05:00"), t);
    EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23T00:02:03"), t);
    // Seven decimals are kept in full: .1234567 s is 123456700 ns.
    EXPECT_EQ(LocalDateTime::ParseIso8601("2026-12-23T00:02:03.1234567"), t + 123456700ns);
}

TEST(LocalDateTimeTest, RejectsWhatIsNotADateTime) {
    // Signed 64-bit nanoseconds around 1970 reach roughly from 1677 to 2262, so the years 1013 and
    // 9999 must be refused rather than overflow.
    for (const char* text : {"", "yesterday", "2026-12-23", "2026-13-01T00:00:00", "2026-12-23 01:02:03",
                             "2026-12-23T01:02:03+1", "2026-12-23T01:02:03.", "2026-12-23T01:02:03Zjunk",
                             // outside the clock's 64-bit nanoseconds
                             "1013-12-23T02:25:45+00:00", "9999-01-01T00:00:00Z"})
        EXPECT_THROW(LocalDateTime::ParseIso8601(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace rr

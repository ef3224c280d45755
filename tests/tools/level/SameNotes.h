/*
 * Checks a list read back against the notes it was written from, first the size and then note by
 * note. Floats go through SameBits and the other fields through plain equality. The expected links
 * are worked out from positions and linkWithTheNext, so the link members of `expected` are not
 * read and may be unset.
 */
#pragma once
// Field-by-field comparison of notes, floats bit for bit, for the round-trip tests.

#include "game/song/NoteList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

namespace rr::level::test {

// Stricter than ==: 0.0f and -0.0f differ here, while a NaN matches a NaN with the same bits.
inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// Every field of `expected[i]` equals that of `actual[i]`; links are compared as indices.
inline void ExpectSameNotes(std::span<const NoteData> expected, const NoteList& actual) {
    // Stops before the loop can index past the end of `actual`. A failed ASSERT returns from this
    // function only, so the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const NoteData& e = expected[i];
        const NoteData& a = actual[i];
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(a.id, e.id);
        // Read value first, written value second. A failure names the position in this table,
        // counted from 0: field 3 is xMin.
        const float pairs[][2] = {
            {a.time, e.time}, {a.xPlatform, e.xPlatform}, {a.xSpeed, e.xSpeed}, {a.xMin, e.xMin}, {a.xMax, e.xMax},
            {a.yPlatform, e.yPlatform}, {a.yChar, e.yChar}, {a.twistedCirclesPerZ, e.twistedCirclesPerZ},
            {a.beforeNoteDuration, e.beforeNoteDuration}, {a.beforeWallDuration, e.beforeWallDuration},
            {a.beforeLandingDuration, e.beforeLandingDuration}, {a.animLandingSpeed, e.animLandingSpeed},
            {a.animRunningStartSpeed, e.animRunningStartSpeed}, {a.animRunningLoopSpeed, e.animRunningLoopSpeed},
            {a.animRunningEndSpeed, e.animRunningEndSpeed}, {a.animJumpOffSpeed, e.animJumpOffSpeed},
            {a.animInTheAirBeginSpeed, e.animInTheAirBeginSpeed}, {a.animInTheAirLoopSpeed, e.animInTheAirLoopSpeed},
            {a.animDieSpeed, e.animDieSpeed}};
        for (std::size_t f = 0; f < std::size(pairs); ++f)
            EXPECT_TRUE(SameBits(pairs[f][0], pairs[f][1])) << "float field " << f << ": " << pairs[f][0] << " read, "
                                                            << pairs[f][1] << " written";
        EXPECT_EQ(a.platformType, e.platformType);
        EXPECT_EQ(a.platformTemplateName, e.platformTemplateName);
        EXPECT_EQ(a.linkWithTheNext, e.linkWithTheNext);
        EXPECT_EQ(a.noteTemplateName, e.noteTemplateName);
        EXPECT_EQ(a.animLanding, e.animLanding);
        EXPECT_EQ(a.animRunningStart, e.animRunningStart);
        EXPECT_EQ(a.animRunningLoop, e.animRunningLoop);
        EXPECT_EQ(a.animRunningEnd, e.animRunningEnd);
        EXPECT_EQ(a.animJumpOff, e.animJumpOff);
        EXPECT_EQ(a.animInTheAirBegin, e.animInTheAirBegin);
        EXPECT_EQ(a.animInTheAirLoop, e.animInTheAirLoop);
        EXPECT_EQ(a.animDie, e.animDie);
        // Only a linked predecessor counts as previous: if note 0 alone has the flag, note 1
        // expects 0 and note 2 expects -1.
        const int previous = i > 0 && expected[i - 1].linkWithTheNext ? static_cast<int>(i) - 1 : -1;
        EXPECT_EQ(actual.IndexOf(a.previousNote), previous);
        // The next note follows from position alone, whatever the flag says; the last note expects
        // -1.
        EXPECT_EQ(actual.IndexOf(a.nextNote), i + 1 < expected.size() ? static_cast<int>(i) + 1 : -1);
    }
}

}  // namespace rr::level::test

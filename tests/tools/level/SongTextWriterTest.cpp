/*
 * Writes notes as song text, reads them back with TextSongDataReader and compares the two through
 * ExpectSameNotes. AwkwardNotes serves both the round trip and, with one field spoiled at a time,
 * the cases the writer must refuse.
 */
#include "tools/level/SongTextWriter.h"

#include "game/song/TextSongDataReader.h"
#include "tests/tools/level/SameNotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rr::level {
namespace {

using test::ExpectSameNotes;

// Every field distinct, names with what a text may hold: spaces, a carriage return, UTF-8.
std::vector<NoteData> AwkwardNotes() {
    NoteData a;
    a.id = -7;
    a.time = 0.1f;
    // Equal to 0.0f under ==, so only the bitwise comparison notices a lost sign.
    a.xPlatform = -0.0f;
    a.xSpeed = 1e-7f;                                // would be 1e-07 in scientific notation
    a.xMin = -123456.78f;
    a.xMax = std::numeric_limits<float>::max();      // 39 digits before the point
    // The smallest positive float, about 1.4e-45; a fixed, short count of decimals would turn it
    // into zero.
    a.yPlatform = std::numeric_limits<float>::denorm_min();
    a.yChar = 1.0f / 3.0f;
    a.platformType = PlatformType::SlopLeft;
    a.platformTemplateName = " Platform with spaces ";
    // The only link set here, so the notes read back must show a previous note at index 1 and none
    // at index 2.
    a.linkWithTheNext = true;
    a.noteTemplateName = "Note\r";
    a.twistedCirclesPerZ = 0.074257426f;
    a.beforeNoteDuration = 0.15f;
    a.beforeWallDuration = 2.5f;
    a.beforeLandingDuration = 0.1f;
    // The literal is 2^24 + 1, which rounds to 16777216 as a float; that is the value to be read
    // back.
    a.animRunningStartSpeed = 16777217.0f;  // beyond a float's whole numbers
    a.animLanding = "Landing";
    a.animRunningStart = "Départ";
    a.animRunningLoop = "";
    a.animDie = "Die\r";  // the reader keeps a carriage return at the end of the line
    a.animLandingSpeed = 1.25f;
    a.animDieSpeed = -2.0f;
    NoteData b;
    b.id = 8;
    b.time = 1.5f;
    b.platformType = PlatformType::Twist;
    NoteData c;
    c.id = 9;
    c.time = 2.0f;
    c.platformType = PlatformType::SlopRight;
    return {a, b, c};
}

TEST(SongTextWriter, ReadsBackToTheSameNotes) {
    const std::vector<NoteData> notes = AwkwardNotes();
    const std::string text = WriteSongText(notes);
    EXPECT_EQ(text.substr(0, text.find('\n')), SongTextHeader());
    EXPECT_NE(text.back(), '\n');  // an empty last line would not read
    ExpectSameNotes(notes, TextSongDataReader().Read(text));
}

TEST(SongTextWriter, EveryFloatReadsBackBitForBit) {
    // A fixed seed draws the same values on every run, so a failure can be repeated.
    std::mt19937 random(20261223);
    std::vector<NoteData> notes;
    // Counts the notes kept, not the draws, since some draws are skipped below.
    while (notes.size() < 20000) {
        // Random bits rather than a random range, so tiny, huge and subnormal values all turn up.
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs, 1 in 256 of all bit patterns, are refused by the writer.
        if (!std::isfinite(value)) continue;
        NoteData n;
        n.time = value;
        n.xPlatform = -value;
        notes.push_back(n);
    }
    ExpectSameNotes(notes, TextSongDataReader().Read(WriteSongText(notes)));
}

TEST(SongTextWriter, AnEmptyListIsJustTheHeader) {
    EXPECT_EQ(WriteSongText({}), SongTextHeader());
    EXPECT_TRUE(TextSongDataReader().Read(WriteSongText({})).empty());
}

TEST(SongTextWriter, RefusesWhatTheTextCannotHold) {
    // Each case pairs a change to one note with a piece of the expected message. A piece may stop
    // early: "holds a tab" also matches "holds a tab or a line feed".
    const std::vector<std::pair<std::function<void(NoteData&)>, std::string>> cases = {
        {[](NoteData& n) { n.xMax = std::numeric_limits<float>::infinity(); }, "note 1: xMax is not a finite number"},
        {[](NoteData& n) { n.animDieSpeed = std::nanf(""); }, "note 1: animDieSpeed is not a finite number"},
        {[](NoteData& n) { n.platformTemplateName = "Flat\tPlatform"; }, "note 1: platformTemplateName holds a tab"},
        {[](NoteData& n) { n.animJumpOff = "Jump\nOff"; }, "note 1: animJumpOff holds a tab or a line feed"},
        {[](NoteData& n) { n.platformType = PlatformType::Unknown; }, "note 1: platformType has no letter"},
    };
    for (const auto& [change, message] : cases) {
        // A fresh copy for each case, or an earlier case's bad field would still be there and
        // could be reported instead.
        std::vector<NoteData> notes = AwkwardNotes();
        // Spoils the middle note, so the message must carry a real index and not just 0.
        change(notes[1]);
        try {
            WriteSongText(notes);
            // Reached only if nothing was thrown; the failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "written, expected: " << message;
        } catch (const SongTextWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rr::level

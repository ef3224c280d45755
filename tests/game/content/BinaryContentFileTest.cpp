/*
 * Builds small MIDI files byte by byte and checks what the reader makes of them: header fields,
 * channel, meta and system events, running status, error texts and the event limit. Most tests
 * pass a track body through OnlyTrack or a whole file through LoadError, then compare events and
 * their parameter slots. The later tests combine tracks into one list that shares its event
 * objects with the tracks; combining rewrites each event's sampleTime but leaves its absolute tick
 * alone. Tempo and beats per minute are set separately and are not taken from the events on
 * reading.
 */
#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"
#include "tests/support/MidiBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace Veltrano {
namespace {

using rr::test::Bytes;
using rr::test::MidiFile;
using rr::test::MidiHeader;
using rr::test::MidiTrack;
using rr::test::TrackChunk;
using ::testing::AnyOf;
using ::testing::HasSubstr;

using Param = BinaryContentEvent::Parameter;

// Gives the literal the byte type before it enters the variant. Two variants are equal only if
// they hold the same alternative, so a 3 stored as a byte differs from a 3 stored as a 32-bit
// number.
Param B(std::uint8_t v) { return v; }
Param Text(const char* text) { return std::string_view(text); }

// The one track of a file of one body.
BinaryContentTrack OnlyTrack(const Bytes& body) {
    // The file lives only within this function, which is why the track is returned by value; at(0)
    // throws on an empty list where an index would be undefined.
    BinaryContentFile file(MidiFile({body}));
    EXPECT_EQ(file.tracks.size(), 1u);
    return file.tracks.at(0);
}

// The events of a list, as the objects they are.
std::vector<BinaryContentEvent*> Addresses(const BinaryContentEvents& events) {
    // Comparing addresses shows whether two lists hold the very same objects, which comparing
    // contents could not. The pointers last only as long as the file that owns the events.
    std::vector<BinaryContentEvent*> addresses;
    for (BinaryContentEvent& e : events) addresses.push_back(&e);
    return addresses;
}

// The inner text of the error a file raises, or "" when it reads.
std::string LoadError(const Bytes& bytes) {
    // Only the reader's own error type is caught; any other exception leaves the function and
    // fails the test. Each refused file also has its outer message and the joined text checked
    // here.
    try {
        BinaryContentFile file(bytes);
    } catch (const BinaryContentError& e) {
        EXPECT_STREQ(e.what(), "Midi Failed to Load!");
        EXPECT_EQ(e.fullMessage(), "Midi Failed to Load!: " + e.inner());
        return e.inner();
    }
    return "";
}

TEST(BinaryContentHeader, DivisionGivesTicksAndTimeFormat) {
    // 0x01E0 has its top bit clear and is read as 480 ticks per beat. In 0xE728 below the top bit
    // is set, which selects the frame format, and the other 15 bits remain as 0x6728.
    BinaryContentFile beats(MidiHeader(1, 0, 0x01E0));
    EXPECT_EQ(beats.MidiHeader().deltaTicksPerQuarterNote, 480);
    EXPECT_EQ(beats.MidiHeader().TimeFormat, MidiTimeFormat::TicksPerBeat);

    BinaryContentFile frames(MidiHeader(1, 0, 0xE728));
    EXPECT_EQ(frames.MidiHeader().deltaTicksPerQuarterNote, 0x6728);
    EXPECT_EQ(frames.MidiHeader().TimeFormat, MidiTimeFormat::FamesPerSecond);
}

TEST(BinaryContentHeader, FormatWordOutsideZeroToTwoKeepsSingleTrack) {
    const std::pair<std::uint16_t, MidiFormat> cases[] = {{0, MidiFormat::SingleTrack},
                                                           {1, MidiFormat::MultiTrack},
                                                           {2, MidiFormat::MultiSong},
                                                           {3, MidiFormat::SingleTrack},
                                                           {5, MidiFormat::SingleTrack},
                                                           {0xFFFF, MidiFormat::SingleTrack}};
    for (const auto& [word, format] : cases)
        EXPECT_EQ(BinaryContentFile(MidiHeader(word, 0, 96)).mheader.MidiFormat, format) << "format word " << word;

    // Setting 2 and then 7 leaves MultiSong in place: an unknown word is ignored and does not
    // reset the field. The files above end up as SingleTrack because that is what a new header
    // holds.
    BinaryContentHeader header;
    header.setMidiFormat(2);
    header.setMidiFormat(7);
    EXPECT_EQ(header.MidiFormat, MidiFormat::MultiSong);
}

TEST(BinaryContentHeader, LongerHeaderChunkIsSkipped) {
    Bytes file = MidiHeader(1, 1, 96);
    // Byte 7 is the low byte of the big-endian length at bytes 4 to 7. With length 8 the track
    // chunk starts at 16 instead of 14, so a reader with a fixed header size would land on the two
    // extra bytes.
    file[7] = 8;  // header length 8: two extra bytes
    file.insert(file.end(), {0xAB, 0xCD});
    const Bytes chunk = TrackChunk(MidiTrack().NoteOn(0, 60).EndOfTrack());
    file.insert(file.end(), chunk.begin(), chunk.end());
    // The note and the end-of-track event, which is kept in the list like the others.
    EXPECT_EQ(BinaryContentFile(file).tracks.at(0).midiEvents.size(), 2u);
}

TEST(BinaryContentFile, RunningStatusNoteOnOfVelocityZeroIsNoteOff) {
    // The second event has no status byte: after the delta 0x10 (16 ticks) come only 0x3C and
    // 0x00, read under the earlier 0x90. Velocity 0 then turns it into a note-off.
    const BinaryContentTrack track = OnlyTrack(MidiTrack().Raw({0x00, 0x90, 0x3C, 0x64, 0x10, 0x3C, 0x00}));
    ASSERT_EQ(track.midiEvents.size(), 2u);
    const BinaryContentEvent& on = track.midiEvents[0];
    const BinaryContentEvent& off = track.midiEvents[1];
    EXPECT_EQ(on.midiChannelEvent, MidiChannelEvent::Note_On);
    EXPECT_EQ(on.parameter1, 0x3C);
    EXPECT_EQ(on.parameter2, 0x64);
    EXPECT_EQ(off.midiChannelEvent, MidiChannelEvent::Note_Off);
    EXPECT_EQ(off.midiMetaEvent, MidiMetaEvent::None);
    EXPECT_EQ(off.parameter1, 0x3C);
    EXPECT_EQ(off.parameter2, 0);
    // For notes the slots hold channel, note number and velocity in that order, while parameter1
    // and parameter2 start with the note number.
    EXPECT_EQ(track.midiEvents.Parameters(off)[0], B(0));
    EXPECT_EQ(track.midiEvents.Parameters(off)[1], B(0x3C));
    EXPECT_EQ(track.midiEvents.Parameters(off)[2], B(0));
    EXPECT_EQ(off.deltaTime, 16u);
    EXPECT_EQ(off.sampleTime, 16u);
    EXPECT_EQ(off.deltaTimeFromStart, 16u);
    // Both events count, so the tally goes by the note-on status and not by the kind the event
    // ends up with.
    EXPECT_EQ(track.notesPlayed, 2u);
    EXPECT_EQ(track.totalTime, 16u);
}

TEST(BinaryContentFile, RunningStatusKeepsTheChannelAndSurvivesMetaAndSysex) {
    // The last event brings only two data bytes and must still find 0x95, note-on for channel 5,
    // across a text and a system exclusive event. The deltas 0, 0, 5 and 5 add up to tick 10.
    const BinaryContentTrack track = OnlyTrack(MidiTrack()
                                                   .Event(0, {0x95, 0x40, 0x50})
                                                   .Text(0, 0x01, "cue")
                                                   .Event(5, {0xF0, 0x02, 0x7E, 0xF7})
                                                   .Event(5, {0x41, 0x51}));
    ASSERT_EQ(track.midiEvents.size(), 4u);
    const BinaryContentEvent& last = track.midiEvents[3];
    EXPECT_EQ(last.midiChannelEvent, MidiChannelEvent::Note_On);
    EXPECT_EQ(last.channel, 5);
    EXPECT_EQ(last.parameter1, 0x41);
    EXPECT_EQ(last.parameter2, 0x51);
    EXPECT_EQ(last.deltaTimeFromStart, 10u);
}

TEST(BinaryContentFile, ChannelEventsKeepTheirParameters) {
    struct Case {
        Bytes bytes;
        MidiChannelEvent kind;
        std::uint8_t channel, p1, p2;
        std::array<Param, 5> parameters;
    };
    // The high half of the status byte gives the kind and the low half the channel. Slots a row
    // does not list must be empty: both aftertouch kinds fill just the channel slot, although
    // their data bytes are still in parameter1 and parameter2.
    const Case cases[] = {
        {{0x83, 0x40, 0x22}, MidiChannelEvent::Note_Off, 3, 0x40, 0x22, {B(3), B(0x40), B(0x22)}},
        {{0x9F, 0x41, 0x01}, MidiChannelEvent::Note_On, 15, 0x41, 0x01, {B(15), B(0x41), B(0x01)}},
        {{0xA2, 0x42, 0x33}, MidiChannelEvent::Note_Aftertouch, 2, 0x42, 0x33, {B(2)}},
        {{0xB1, 0x07, 0x70}, MidiChannelEvent::Controller, 1, 0x07, 0x70, {B(1), B(0x07), B(0x70)}},
        {{0xC4, 0x19}, MidiChannelEvent::Program_Change, 4, 0x19, 0, {B(4), B(0x19)}},
        {{0xD5, 0x55}, MidiChannelEvent::Channel_Aftertouch, 5, 0x55, 0, {B(5)}},
        {{0xE6, 0x00, 0x40}, MidiChannelEvent::Pitch_Bend, 6, 0x00, 0x40, {B(6), Param(0.0)}},
        {{0xE6, 0x00, 0x00}, MidiChannelEvent::Pitch_Bend, 6, 0x00, 0x00, {B(6), Param(-1.0)}},
        {{0xE6, 0x7F, 0x7F}, MidiChannelEvent::Pitch_Bend, 6, 0x7F, 0x7F, {B(6), Param(8191.0 / 8192.0)}},
    };
    for (const Case& c : cases) {
        const BinaryContentTrack track = OnlyTrack(MidiTrack().Event(3, c.bytes));
        ASSERT_EQ(track.midiEvents.size(), 1u);
        const BinaryContentEvent& e = track.midiEvents[0];
        const auto status = c.bytes.front();
        EXPECT_EQ(e.midiChannelEvent, c.kind) << std::hex << int(status);
        EXPECT_EQ(e.midiMetaEvent, MidiMetaEvent::None);
        EXPECT_TRUE(e.isChannelEvent());
        EXPECT_EQ(e.channel, c.channel);
        EXPECT_EQ(e.parameter1, c.p1) << std::hex << int(status);
        EXPECT_EQ(e.parameter2, c.p2) << std::hex << int(status);
        EXPECT_EQ(track.midiEvents.Parameters(e), c.parameters) << std::hex << int(status);
    }
}

TEST(BinaryContentFile, ProgramChangesListDistinctProgramsWithDrumsApart) {
    const BinaryContentTrack track = OnlyTrack(MidiTrack()
                                                   .Event(0, {0xC0, 0x05})
                                                   .Event(0, {0xC9, 0x10})
                                                   .Event(0, {0xC1, 0x05})
                                                   .Event(0, {0xC2, 0x00})
                                                   .Event(0, {0xC3, 0x30})
                                                   .Event(0, {0xC9, 0x10}));
    // Program 5 is sent on two channels but listed once, and the explicit 0 adds nothing to the
    // one already in front. Changes on channel index 9 go to the drum list, which starts with 0
    // although no such change was sent there.
    EXPECT_EQ(track.programs, (std::vector<std::uint8_t>{0, 5, 0x30}));
    EXPECT_EQ(track.drumPrograms, (std::vector<std::uint8_t>{0, 0x10}));
}

TEST(BinaryContentFile, MetaEventsKeepTheirData) {
    // The order matters: the expected table below is matched by position, and the second name at
    // the end has to replace the first.
    const BinaryContentTrack track = OnlyTrack(MidiTrack()
                                                   .Meta(0, 0x00, {0x00, 0x07})
                                                   .Text(0, 0x01, "text")
                                                   .Text(0, 0x02, "(c) us")
                                                   .Text(0, 0x03, "Lead")
                                                   .Text(0, 0x04, "Piano")
                                                   .Text(0, 0x05, "la")
                                                   .Text(0, 0x06, "Verse")
                                                   .Text(0, 0x07, "Go")
                                                   .Meta(0, 0x20, {0x09})
                                                   .Raw({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
                                                   .Meta(0, 0x54, {1, 2, 3, 4, 5})
                                                   .Meta(0, 0x58, {4, 2, 24, 8})
                                                   .Meta(0, 0x59, {0xFE, 1})
                                                   .Meta(0, 0x7F, {0x41, 0x42, 0x43})
                                                   .Meta(0, 0x21, {0x01})  // port: a type we do not keep
                                                   .Text(0, 0x03, "Lead 2")
                                                   .EndOfTrack());
    using M = MidiMetaEvent;
    // Static, because the byte array in the table only refers to these bytes. The comparison must
    // go by content, as the file's bytes lie elsewhere.
    static constexpr std::uint8_t kAbc[] = {0x41, 0x42, 0x43};
    const std::pair<M, std::array<Param, 5>> expected[] = {
        {M::Sequence_Number, {}},
        {M::Text_Event, {B(4), Text("text")}},
        {M::Copyright_Notice, {B(6), Text("(c) us")}},
        {M::Sequence_Or_Track_Name, {B(4), Text("Lead")}},
        {M::Instrument_Name, {Text("Piano")}},
        {M::Lyric_Text, {Text("la")}},
        {M::Marker_Text, {Text("Verse")}},
        {M::Cue_Point, {Text("Go")}},
        {M::Midi_Channel_Prefix_Assignment, {B(1), B(9)}},
        {M::Tempo, {Param(std::uint32_t{500000}), {}, {}, {}, B(3)}},
        {M::Smpte_Offset, {B(1), B(2), B(3), B(4)}},
        {M::Time_Signature, {B(4), B(2), B(24), B(8)}},
        {M::Key_Signature, {B(0xFE), B(1)}},
        {M::Sequencer_Specific_Event, {Param(BinaryContentEvent::ByteArray{kAbc}), {}, {}, {}, Param(3u)}},
        {M::None, {}},
        {M::Sequence_Or_Track_Name, {B(6), Text("Lead 2")}},
        {M::End_of_Track, {}},
    };
    // Stops here on a mismatch, since the loop and the fixed indices further down rely on this
    // number of events.
    ASSERT_EQ(track.midiEvents.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const BinaryContentEvent& e = track.midiEvents[i];
        EXPECT_EQ(e.midiMetaEvent, expected[i].first) << "event " << i;
        EXPECT_EQ(e.midiChannelEvent, MidiChannelEvent::None) << "event " << i;
        EXPECT_EQ(track.midiEvents.Parameters(e), expected[i].second) << "event " << i;
    }
    const auto piano = track.midiEvents.Parameters(track.midiEvents[4]);
    EXPECT_EQ(*BinaryContentEvent::TextOf(piano[0]), "Piano");
    // A slot that holds no text gives a null pointer, so callers can test the kind and fetch the
    // text in one step.
    EXPECT_EQ(BinaryContentEvent::TextOf(piano[1]), nullptr);
    // The slots are worked out on demand: keep them while a pointer into them is used.
    const auto sequencerSlots = track.midiEvents.Parameters(track.midiEvents[13]);
    const auto* sequencer = BinaryContentEvent::BytesOf(sequencerSlots[0]);
    ASSERT_NE(sequencer, nullptr);
    EXPECT_THAT(sequencer->bytes, ::testing::ElementsAre(0x41, 0x42, 0x43));
    EXPECT_EQ(track.midiEvents[1].parameter1, 4);  // text length
    EXPECT_FALSE(track.midiEvents[1].isChannelEvent());
    EXPECT_TRUE(track.midiEvents[14].isChannelEvent());  // an unkept meta type counts as neither kind
    // The track keeps the last name it meets: "Lead 2" has replaced "Lead", though both events are
    // still in the list.
    EXPECT_EQ(track.trackName, "Lead 2");
    EXPECT_EQ(track.lyricText, "la");
    EXPECT_EQ(track.markerText, "Verse");
    EXPECT_EQ(track.notesPlayed, 0u);
}

TEST(BinaryContentFile, TextsWithoutMetaEventsAreAbsentAndBadUtf8IsReplaced) {
    // A track without such events has no value at all, which differs from an event that carries an
    // empty text.
    const BinaryContentTrack plain = OnlyTrack(MidiTrack().NoteOn(0, 60));
    EXPECT_FALSE(plain.trackName.has_value());
    EXPECT_FALSE(plain.lyricText.has_value());
    EXPECT_FALSE(plain.markerText.has_value());

    // C3 A9 is a valid two-byte letter and stays. The lone FF becomes one replacement character
    // (EF BF BD), and the cut sequence E2 82 at the end becomes one as well, not one for each
    // byte.
    const BinaryContentTrack named = OnlyTrack(MidiTrack().Meta(0, 0x03, {'C', 0xC3, 0xA9, 0xFF, 'x', 0xE2, 0x82}));
    EXPECT_EQ(named.trackName, "C\xC3\xA9\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(BinaryContentFile, SystemExclusiveAndSystemMessagesAreSkipped) {
    // Messages starting with F0 or F7 state their length; the one with F2 runs until an F7 byte. A
    // wrong skip would make the following note begin in the middle of the data.
    const BinaryContentTrack track = OnlyTrack(MidiTrack()
                                                   .Event(1, {0xF0, 0x03, 0x43, 0x12, 0xF7})
                                                   .Event(2, {0xF7, 0x02, 0x01, 0x02})
                                                   .Event(3, {0xF2, 0x10, 0x20, 0xF7})
                                                   .NoteOn(4, 62));
    ASSERT_EQ(track.midiEvents.size(), 4u);
    // Each skipped message leaves an event of no kind with empty slots. Its delta still counts: 1,
    // 2, 3 and 4 bring the note to tick 10.
    for (int i = 0; i < 3; ++i) {
        const BinaryContentEvent& e = track.midiEvents[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.midiChannelEvent, MidiChannelEvent::None);
        EXPECT_EQ(e.midiMetaEvent, MidiMetaEvent::None);
        EXPECT_TRUE(e.isChannelEvent());
        EXPECT_EQ(track.midiEvents.Parameters(e), (std::array<Param, 5>{}));
    }
    EXPECT_EQ(track.midiEvents[3].parameter1, 62);
    EXPECT_EQ(track.midiEvents[3].deltaTimeFromStart, 10u);
}

TEST(BinaryContentFile, ReadDeltaTimeReadsUpToFourBytes) {
    struct Case {
        Bytes bytes;
        std::size_t index;
        std::uint32_t value;
        int used;
    };
    // Each byte carries seven bits, and a set top bit says that another follows. 0x83, 0x60 is 3 x
    // 128 + 96 = 480; reading starts at index 1 there, and `used` counts only the bytes of the
    // number, not the one before it.
    const Case cases[] = {{{0x00}, 0, 0, 1},
                          {{0x7F}, 0, 127, 1},
                          {{0x81, 0x00}, 0, 128, 2},
                          {{0x81, 0x80, 0x80, 0x00}, 0, 2097152, 4},
                          {{0xFF, 0xFF, 0xFF, 0x7F}, 0, 0x0FFFFFFF, 4},
                          {{0x99, 0x83, 0x60, 0x05}, 1, 480, 2}};
    for (const Case& c : cases) {
        int used = 0;
        EXPECT_EQ(BinaryContentFile::ReadDeltaTime(c.bytes, c.index, used), c.value);
        EXPECT_EQ(used, c.used);
    }
    int used = 0;
    try {
        // The fourth byte still announces another, which is over the limit of four. Called
        // directly, the function throws MidiFormatError; when a whole file is loaded, the same
        // text arrives inside a BinaryContentError.
        BinaryContentFile::ReadDeltaTime(Bytes{0x81, 0x80, 0x80, 0x80, 0x80}, 0, used);
        ADD_FAILURE() << "five bytes read";
    } catch (const MidiFormatError& e) {
        EXPECT_STREQ(e.what(), "Invalid Var Int");
    }
    // The first call runs out of bytes in the middle of a number, the second starts exactly at the
    // end. Both must throw instead of reading on.
    EXPECT_THROW(BinaryContentFile::ReadDeltaTime(Bytes{0x00, 0x81, 0x80}, 1, used), MidiFormatError);
    EXPECT_THROW(BinaryContentFile::ReadDeltaTime(Bytes{0x00}, 1, used), MidiFormatError);
}

TEST(BinaryContentFile, ErrorsNameTheirCause) {
    Bytes countTooLarge = MidiHeader(1, 0x8000, 96);
    Bytes otherChunk = MidiFile({MidiTrack().NoteOn(0, 60)});
    // The header chunk takes 14 bytes, an 8-byte prefix and 6 of data, so the track chunk's
    // four-letter tag begins at 14.
    otherChunk[14 + 3] = 'x';  // "MTrx"
    Bytes oneOfTwoTracks = MidiFile({MidiTrack().NoteOn(0, 60)});
    // Byte 11 is the low byte of the track count: the header now promises two tracks while the
    // file holds one.
    oneOfTwoTracks[11] = 2;
    Bytes longTrack = MidiFile({MidiTrack().NoteOn(0, 60)});
    longTrack[14 + 7] += 1;  // the declared length is one more than the file holds
    const auto file = [](const MidiTrack& track) { return MidiFile({track}); };

    // The texts are matched as parts, so a row may leave out what surrounds them. Division 0xE700
    // is refused even though its 15 low bits are not all zero, because its low byte is. Positions
    // in messages count from the start of the track body: in 00 3C 40 the stray byte is at 1,
    // after the delta.
    const std::pair<Bytes, std::string> cases[] = {
        {{}, "Not a valid midi file!"},
        {Bytes{'M', 'T', 'h'}, "Not a valid midi file!"},
        {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 0, 0, 96}, "Not a valid midi file!"},
        {Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "Header chunk is truncated"},
        {countTooLarge, "Track count of 32768 is too large"},
        {MidiHeader(1, 0, 0), "Invalid time division"},
        {MidiHeader(1, 0, 0xE700), "Invalid time division"},
        {otherChunk, "Invalid track!"},
        {oneOfTwoTracks, "Track 1 is missing"},
        {longTrack, "Track 0 runs past the end of the file"},
        {file(MidiTrack().Raw({0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40})), "Invalid Var Int"},
        {file(MidiTrack().Raw({0x00, 0x3C, 0x40})), "Track 0: data byte 0x3C at 1 comes before any status byte"},
        {file(MidiTrack().Raw({0x00, 0x90, 0x3C, 0x90})), "is a status byte where a data byte belongs"},
        {file(MidiTrack().Raw({0x00, 0x90, 0x3C})), "Track 0 ends inside an event"},
        {file(MidiTrack().Raw({0x00, 0x90, 0x3C, 0x40, 0x81})), "Track 0 ends inside an event"},
        {file(MidiTrack().Raw({0x00, 0xFF, 0x01, 0x05, 'a', 'b'})), "Track 0 ends inside an event"},
        {file(MidiTrack().Raw({0x00, 0xF0, 0x05, 0x01})), "Track 0 ends inside an event"},
        {file(MidiTrack().Raw({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})), "tempo event with 2 data bytes"},
        {file(MidiTrack().Raw({0x00, 0xF3, 0x01, 0x02})), "has no closing F7 byte"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_THAT(LoadError(bytes), HasSubstr(text)) << text;
}

// The event limit counts the events of all tracks together, wherever the file crosses it.
TEST(BinaryContentFile, AFileOfMoreEventsThanTheLimitIsRefused) {
    // Two-byte program changes in running status: the most events a body of a given size can hold.
    const auto events = [](std::size_t count) {
        // The first event spells out its status and takes three bytes, each later one two, which
        // is the count * 2 + 1 reserved below.
        Bytes body{0x00, 0xC0, 0x01};
        body.reserve(count * 2 + 1);
        for (std::size_t i = 1; i < count; ++i) body.insert(body.end(), {0x00, 0x01});
        return body;
    };
    constexpr std::size_t kLimit = BinaryContentFile::kMaxEvents;
    struct Case {
        std::vector<Bytes> tracks;
        std::string error;  // empty: the file reads
    };
    // The limit itself is still allowed, in one track or split over two; subtracting the first
    // half keeps the sum exact even for an odd limit. The message names the track in which the
    // limit is passed.
    const Case cases[] = {
        {{events(kLimit)}, ""},
        {{events(kLimit / 2), events(kLimit - kLimit / 2)}, ""},
        {{events(kLimit + 1)},
         "Track 0: more events than a file may hold (" + std::to_string(kLimit) + " in all its tracks)"},
        {{events(kLimit / 2), events(kLimit / 2 + 1)}, "Track 1: more events than a file may hold"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(MidiFile(c.tracks));
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.tracks.size() << " tracks";
        else
            EXPECT_THAT(error, HasSubstr(c.error)) << c.tracks.size() << " tracks";
    }
}

// Every prefix of a good file, and every prefix of a track body declared at its cut length, either
// reads or fails cleanly; run under AddressSanitizer this also proves no read passes the end.
TEST(BinaryContentFile, EveryTruncationFailsCleanly) {
    // One body with many ways to be cut: deltas of two and four bytes, an event in running status,
    // a system exclusive message with a stated length and a system message that ends at its F7.
    const MidiTrack body = MidiTrack()
                               .Text(0, 0x03, "Track")
                               .Tempo(0, 400000)
                               .NoteOn(0x3FFF, 60)
                               .Event(0x200000, {0x3C, 0x00})
                               .Event(0, {0xE0, 0x10, 0x40})
                               .Event(0, {0xF0, 0x02, 0x01, 0xF7})
                               .Event(0, {0xF4, 0x01, 0xF7})
                               .EndOfTrack();
    const Bytes whole = MidiFile({body, body});
    int failures = 0;
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));  // exact heap size
        failures += LoadError(cut).empty() ? 0 : 1;
    }
    EXPECT_EQ(failures, static_cast<int>(whole.size()));  // one track of two is never enough
    const Bytes& events = body.body();
    for (std::size_t n = 0; n < events.size(); ++n) {
        const Bytes cut(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(n));
        // The chunk is declared with the cut's own length, so the failure has to be found inside
        // the events and not by the check of the chunk's size.
        const std::string error = LoadError(MidiFile({cut}));
        // A cut that falls between two events leaves a readable track, so an empty error is
        // accepted; this also means that a body needs no end-of-track event.
        if (!error.empty()) {
            EXPECT_THAT(error, AnyOf(HasSubstr("ends inside an event"), HasSubstr("has no closing F7")))
                << "body cut at " << n;
        }
    }
    EXPECT_EQ(LoadError(whole), "");
}

TEST(BinaryContentFile, CombinesTracksByTickLowerTracksFirst) {
    BinaryContentFile file(MidiFile({MidiTrack().NoteOn(0, 60).NoteOff(96, 60).Event(0, {0xC0, 0x07}),
                                     MidiTrack().NoteOn(0, 72, 100, 9).NoteOff(48, 72, 0, 9).Event(0, {0xC9, 0x20})
                                         .Event(0, {0xC0, 0x07}).Event(0, {0xC1, 0x03})}));
    const BinaryContentTrack& combined = file.CombinedTrack();
    const auto& t0 = file.tracks[0].midiEvents;
    const auto& t1 = file.tracks[1].midiEvents;
    // Track 0 has its events at ticks 0, 96 and 96, track 1 at 0 and then four times 48. At tick 0
    // the lower track goes first, and then all of track 1 precedes the rest of track 0.
    const std::vector<BinaryContentEvent*> order = {&t0[0], &t1[0], &t1[1], &t1[2], &t1[3], &t1[4], &t0[1], &t0[2]};
    EXPECT_EQ(Addresses(combined.midiEvents), order);  // the same event objects as the tracks hold
    // sampleTime now means the gap to the event before it in the combined order. The note-off of
    // track 0 goes from 96 to 48, because track 1 last had an event at 48.
    const std::uint32_t sampleTimes[] = {0, 0, 48, 0, 0, 0, 48, 0};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->sampleTime, sampleTimes[i]) << "event " << i;
    EXPECT_EQ(t0[1].deltaTimeFromStart, 96u);  // absolute per-track times stay
    EXPECT_EQ(t0[1].deltaTime, 96u);
    EXPECT_EQ(combined.totalTime, 96u);
    EXPECT_EQ(combined.notesPlayed, 2u);
    // Both tracks send program 7 and it is listed once; 3 comes after it, so the list keeps the
    // order of first appearance and is not sorted.
    EXPECT_EQ(combined.programs, (std::vector<std::uint8_t>{0, 7, 3}));
    EXPECT_EQ(combined.drumPrograms, (std::vector<std::uint8_t>{0, 0x20}));

    // The first pass has already overwritten the sample times in the shared events, so a repeat
    // must work from the absolute ticks; adding up sample times again would give other positions.
    file.CombineTracks();  // again: the same order and times
    EXPECT_EQ(Addresses(file.CombinedTrack().midiEvents), order);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->sampleTime, sampleTimes[i]) << "again " << i;
}

// Tracks of clustered ticks (equal ticks across and within tracks, long runs of one track while
// another waits, an empty track): the combined order is every event sorted by tick, then track,
// then file order, and each sample time the gap to the event before it in that order.
TEST(BinaryContentFile, CombinedOrderIsEveryEventByTickThenTrackThenFileOrder) {
    // A fixed seed with a generator whose sequence the C++ standard lays down, so the same tracks
    // are built on each run.
    std::mt19937 random(5);
    std::vector<Bytes> bodies;
    for (int t = 0; t < 7; ++t) {
        MidiTrack body;
        const int events = t == 3 ? 0 : 20 + static_cast<int>(random() % 80);
        // About two events in three get a delta of 0 and so share a tick with their predecessor;
        // the others move on by 0 to 199 ticks.
        for (int i = 0; i < events; ++i)
            body.NoteOn(random() % 3 == 0 ? random() % 200 : 0, static_cast<std::uint8_t>(60 + i % 12));
        bodies.push_back(body.body());
    }
    BinaryContentFile file(MidiFile(bodies));

    struct Entry {
        std::uint64_t tick;
        std::size_t track, index;
        BinaryContentEvent* event;
    };
    // The order is worked out a second way, by sorting all events, to check the reader's own
    // merging. The entries point into file.tracks, so the file must stay alive and unchanged here.
    std::vector<Entry> expected;
    for (std::size_t t = 0; t < file.tracks.size(); ++t)
        for (std::size_t i = 0; i < file.tracks[t].midiEvents.size(); ++i)
            expected.push_back({file.tracks[t].midiEvents[i].deltaTimeFromStart, t, i, &file.tracks[t].midiEvents[i]});
    // The three keys leave no ties: events of one track at one tick are told apart by their index,
    // so an unstable sort is enough.
    std::ranges::sort(expected, {}, [](const Entry& e) { return std::tie(e.tick, e.track, e.index); });

    const BinaryContentTrack& combined = file.CombinedTrack();
    std::vector<BinaryContentEvent*> order;
    for (const Entry& e : expected) order.push_back(e.event);
    // Has to stop on a difference, since the loop below uses order and expected with the same
    // index.
    ASSERT_EQ(Addresses(combined.midiEvents), order);
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The first event is measured from tick 0. For ticks 0, 0 and 48 the expected gaps are 0,
        // 0 and 48.
        EXPECT_EQ(order[i]->sampleTime, expected[i].tick - previous) << "event " << i;
        previous = expected[i].tick;
    }
    EXPECT_EQ(combined.totalTime, previous);
}

TEST(BinaryContentFile, CombinedTrackOfOneTrackIsThatTrackAndOfNoneIsEmpty) {
    BinaryContentFile one(MidiFile({MidiTrack().NoteOn(0, 60).NoteOff(10, 60)}, 96, 0));
    EXPECT_EQ(one.CombinedTrack().midiEvents, one.tracks[0].midiEvents);
    EXPECT_EQ(one.CombinedTrack().totalTime, 10u);
    EXPECT_EQ(one.CombinedTrack().notesPlayed, 1u);

    // A file that declares no tracks is valid, and combining it gives an empty list. Program 0 is
    // still there, as in a track without any program change.
    BinaryContentFile none(MidiHeader(1, 0, 96));
    EXPECT_TRUE(none.tracks.empty());
    EXPECT_TRUE(none.CombinedTrack().midiEvents.empty());
    EXPECT_EQ(none.CombinedTrack().totalTime, 0u);
    EXPECT_EQ(none.CombinedTrack().programs, (std::vector<std::uint8_t>{0}));
}

TEST(BinaryContentFile, EventsOfOneKindComeFromTheCombinedTrackOnceItExists) {
    // The ticks decide the result: 500000 lies at 0 and 400000 at 100 in the first track, 300000
    // at 50 in the second. By track the order is 500000, 400000, 300000; by tick the last two
    // change places.
    BinaryContentFile file(MidiFile({MidiTrack().Tempo(0, 500000).NoteOn(100, 60).Tempo(0, 400000),
                                     MidiTrack().NoteOn(50, 62).Tempo(0, 300000)}));
    const auto tempoValues = [](const BinaryContentEvents& events) {
        std::vector<std::uint32_t> values;
        // Reading the slot as a 32-bit number throws if it holds anything else, so an event of the
        // wrong kind in the list would fail the test.
        for (const auto& e : events) values.push_back(std::get<std::uint32_t>(events.Parameters(e)[0]));
        return values;
    };
    // Nothing is combined on loading, so the first query goes through the tracks one after
    // another. The same query gives another order once CombineTracks has run, unless the last
    // argument is true.
    EXPECT_FALSE(file.combinedTrack.has_value());
    const auto inTrackOrder =
        tempoValues(file.getAllMidiEventsofType(MidiChannelEvent::None, MidiMetaEvent::Tempo, false));
    EXPECT_EQ(inTrackOrder, (std::vector<std::uint32_t>{500000, 400000, 300000}));
    file.CombineTracks();
    EXPECT_EQ(tempoValues(file.getAllMidiEventsofType(MidiChannelEvent::None, MidiMetaEvent::Tempo, false)),
              (std::vector<std::uint32_t>{500000, 300000, 400000}));
    EXPECT_EQ(tempoValues(file.getAllMidiEventsofType(MidiChannelEvent::None, MidiMetaEvent::Tempo, true)),
              inTrackOrder);
    EXPECT_EQ(file.getAllMidiEventsofType(MidiChannelEvent::Note_On, MidiMetaEvent::None, false).size(), 2u);
    // Both kinds have to match, and no event is a note and a tempo at once, so asking for the two
    // together finds nothing.
    EXPECT_TRUE(file.getAllMidiEventsofType(MidiChannelEvent::Note_On, MidiMetaEvent::Tempo, false).empty());
}

TEST(BinaryContentFile, MicroSecondsPerQuarterNoteSetsBeatsPerMinute) {
    BinaryContentFile file(MidiHeader(1, 0, 96));
    EXPECT_EQ(file.BPM, 120u);
    EXPECT_EQ(file.MicroSecondsPerQuarterNote(), 500000u);
    // Whole-number division of 60,000,000 by the tempo, rounded down: 7 gives 8571428 and 60000001
    // gives 0. A tempo of 0 must give 0 and not divide.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{600000, 100}, {500000, 120}, {7, 8571428}, {0, 0},
                                                             {60000001, 0}};
    for (const auto& [tempo, bpm] : cases) {
        file.MicroSecondsPerQuarterNote(tempo);
        EXPECT_EQ(file.MPQN, tempo);
        EXPECT_EQ(file.BPM, bpm) << tempo;
    }
}

TEST(BinaryContentFile, ReadingLeavesTheDefaultTempo) {
    // Only the note generator takes the tempo over from the events.
    BinaryContentFile file(MidiFile({MidiTrack().Tempo(0, 600000)}));
    // The event's 600000 would mean 100 beats per minute; the file stays at 500000 and 120, the
    // values it has before any tempo is set.
    EXPECT_EQ(file.MPQN, 500000u);
    EXPECT_EQ(file.BPM, 120u);
}

TEST(BinaryContentFile, EnumerationNamesForTools) {
    EXPECT_EQ(BinaryContentHelper::Name(MidiChannelEvent::Pitch_Bend), "Pitch_Bend");
    EXPECT_EQ(BinaryContentHelper::Name(MidiMetaEvent::Sequencer_Specific_Event), "Sequencer_Specific_Event");
    EXPECT_EQ(BinaryContentHelper::Name(MidiTimeFormat::FamesPerSecond), "FamesPerSecond");
    EXPECT_EQ(BinaryContentHelper::Name(MidiFormat::MultiSong), "MultiSong");
    // A number that matches no enumerator gets a fixed name, so a tool can print whatever value it
    // holds.
    EXPECT_EQ(BinaryContentHelper::Name(static_cast<MidiMetaEvent>(40)), "Unknown");
}

}  // namespace
}  // namespace Veltrano

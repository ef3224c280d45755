/*
 * Builds small MIDI files in memory, runs them through ContentNoteGenerator and checks the notes
 * or errors that come back through its callbacks. Most tests go through Generate, which returns
 * the completed list, and ExpectNotes, which compares that list with keys and times worked out by
 * hand. Together they pin the timing rule, the pairing of note-on with note-off, the order of the
 * list and the split into difficulties. The last tests call the generator directly, because they
 * look at the callbacks themselves: progress, completion, reported errors and the one case that
 * throws.
 */
#include "game/content/BinaryContentError.h"
#include "game/content/ContentNoteGenerator.h"
#include "engine/core/Log.h"
#include "tests/support/MidiBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veltrano {
namespace {

using Data::Difficulty;
using Data::NoteData;
using Data::NoteDataType;
using rr::test::Bytes;
using rr::test::MidiFile;
using rr::test::MidiTrack;

using NoteList = ContentNoteGenerator::NoteList;

// Copies the list inside the completion callback, so the result does not depend on how long the
// generator keeps its own. An empty result alone could mean "no notes" or "never finished"; the
// completed flag tells them apart, and a reported error fails the test as well.
NoteList Generate(const Bytes& file, Difficulty difficulty) {
    NoteList result;
    bool completed = false;
    ContentNoteGenerator().GenerateNotes(
        file, difficulty, {},
        [&](const NoteList& notes) {
            result = notes;
            completed = true;
        },
        [](std::string_view message) { ADD_FAILURE() << "error: " << message; });
    EXPECT_TRUE(completed);
    return result;
}

// A note as (start tick, ticks held) in a file of 480 ticks per quarter note at 500000 us: 1/960 s a tick.
struct Expected {
    int key;
    double seconds;
    // Stays 0 for a note held 86 ticks or less, so it is not always the time between press and
    // release.
    double duration;
};

void ExpectNotes(const NoteList& notes, const std::vector<Expected>& expected) {
    // ASSERT leaves this function on a size mismatch, which keeps the loop from indexing past the
    // shorter list.
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const NoteData& n = notes[i];
        EXPECT_EQ(n.nodeID, expected[i].key) << "note " << i;
        EXPECT_NEAR(n.timeAppear, expected[i].seconds, 1e-6) << "note " << i;
        EXPECT_NEAR(n.duration, expected[i].duration, 1e-6) << "note " << i;
        // The type is checked against the note's own duration: above 0 means Multi, exactly 0
        // means Single.
        EXPECT_EQ(n.type, n.duration > 0 ? NoteDataType::Multi : NoteDataType::Single) << "note " << i;
        // The string index is the key's place within its octave, so key 60 gives 0 and key 62
        // gives 2.
        EXPECT_EQ(n.stringIndex, expected[i].key % 12) << "note " << i;
        // noteOrder counts positions in the generated list of one difficulty, starting at 0.
        EXPECT_EQ(n.noteOrder, static_cast<int>(i));
        EXPECT_FALSE(n.isSlash);
        EXPECT_FALSE(n.isShake);
    }
}

TEST(ContentNoteGenerator, KeysMapToTheirDifficultyBand) {
    // Easy has two roles here: keys 72 and 76 belong to it, and so does a key that no band claims.
    // The pairs 59/60, 64/65, 102/103, 119/120 and 124/125 sit on either side of a band's edge, so
    // moving one of those edges by a single key fails the test.
    const std::pair<int, Difficulty> cases[] = {
        {60, Difficulty::SuperEasy}, {64, Difficulty::SuperEasy}, {72, Difficulty::Easy},
        {76, Difficulty::Easy},      {84, Difficulty::Normal},    {88, Difficulty::Normal},
        {96, Difficulty::Advanced},  {100, Difficulty::Advanced}, {102, Difficulty::Advanced},
        {120, Difficulty::SuperHard}, {122, Difficulty::SuperHard}, {124, Difficulty::SuperHard},
        // outside every band: Easy
        {0, Difficulty::Easy}, {59, Difficulty::Easy}, {65, Difficulty::Easy}, {80, Difficulty::Easy},
        {89, Difficulty::Easy}, {103, Difficulty::Easy}, {110, Difficulty::Easy}, {119, Difficulty::Easy},
        {125, Difficulty::Easy}, {127, Difficulty::Easy}};
    for (const auto& [key, difficulty] : cases)
        EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(key), difficulty) << "key " << key;
}

TEST(ContentNoteGenerator, TicksBecomeSecondsAndNotesHeldOver86TicksGetADuration) {
    const MidiTrack notes = MidiTrack()
                                .NoteOn(960, 60).NoteOff(480, 60)  // 960-1440
                                .NoteOn(0, 61).NoteOn(86, 61, 0)   // 1440-1526: 86 ticks, velocity-0 release
                                .NoteOn(0, 62).NoteOff(87, 62);    // 1526-1613: 87 ticks
    // Times are absolute ticks divided by 960: the first note starts at 960 / 960 = 1.0 s and
    // lasts 480 / 960 = 0.5 s. The second is held exactly 86 ticks and gets 0; the third, one tick
    // longer, keeps its full 87 / 960 s.
    const std::vector<Expected> expected = {{60, 1.0, 0.5}, {61, 1.5, 0.0}, {62, 1526 / 960.0, 87 / 960.0}};
    const NoteList withTempo = Generate(MidiFile({MidiTrack().Tempo(0, 500000), notes}), Difficulty::SuperEasy);
    ExpectNotes(withTempo, expected);
    // The float arithmetic of a single tempo: tempo / 1000000 / ticks per quarter note, times ticks.
    const float spt = 500000.0f / 1000000.0f / 480.0f;
    // Compared exactly, not within a tolerance: the seconds per tick are computed first as a float
    // and then multiplied by the tick count. Another order of operations may round the last bit
    // differently and fail here.
    EXPECT_EQ(withTempo[2].timeAppear, spt * 1526.0f);
    EXPECT_EQ(withTempo[2].duration, spt * 87.0f);
    // Without a tempo event the default is the same 500000 us per quarter note.
    ExpectNotes(Generate(MidiFile({notes}), Difficulty::SuperEasy), expected);
}

TEST(ContentNoteGenerator, TheFirstTempoTimesTheWholeSong) {
    // 120 BPM, then 240 BPM from tick 960: the change is not followed, every tick is 1/960 s.
    const Bytes file = MidiFile({MidiTrack().Tempo(0, 500000).Tempo(960, 250000),
                                 MidiTrack().NoteOn(480, 60).NoteOff(960, 60).NoteOn(0, 61).NoteOff(480, 61)});
    // Key 60 runs from tick 480 to 1440, so it starts at 0.5 s and lasts 1.0 s. Following the
    // change at tick 960 would shorten it to 0.5 + 480 / 1920 = 0.75 s and start key 61 at 1.25 s.
    ExpectNotes(Generate(file, Difficulty::SuperEasy), {{60, 0.5, 1.0}, {61, 1.5, 0.5}});

    // A first tempo after tick 0 still counts from the start: 240 BPM, a tick is 1/1920 s.
    const Bytes late = MidiFile({MidiTrack().Tempo(480, 250000), MidiTrack().NoteOn(960, 60).NoteOff(480, 60)});
    // 960 / 1920 = 0.5 s and 480 / 1920 = 0.25 s. With the default tempo up to tick 480, the note
    // would start at 0.75 s.
    ExpectNotes(Generate(late, Difficulty::SuperEasy), {{60, 0.5, 0.25}});

    // The first in track order wins, even when a later track's tempo comes earlier in time.
    const Bytes order = MidiFile({MidiTrack().Tempo(960, 1000000), MidiTrack().Tempo(0, 250000).NoteOn(480, 60).NoteOff(480, 60)});
    // The first track's 1000000 us make a tick 1/480 s, so 480 ticks are 1.0 s. The second track's
    // tempo would give 0.25 s for both values.
    ExpectNotes(Generate(order, Difficulty::SuperEasy), {{60, 1.0, 1.0}});
}

TEST(ContentNoteGenerator, TheDivisionIsReadAsTicksPerQuarterNoteEvenWhenFlaggedAsFrames) {
    // 0xE728: the low 15 bits are 0x6728 = 26408 ticks per quarter note, at the default tempo.
    const Bytes file = MidiFile({MidiTrack().NoteOn(26408, 60).NoteOff(13204, 60)}, 0xE728);
    // One quarter note of 26408 ticks lasts 0.5 s, which is the start; 13204 ticks are half of
    // that, 0.25 s.
    ExpectNotes(Generate(file, Difficulty::SuperEasy), {{60, 0.5, 0.25}});
}

TEST(ContentNoteGenerator, ANoteOffClosesTheLatestNoteOnOfItsKey) {
    const Bytes file = MidiFile({MidiTrack().NoteOn(0, 60).NoteOn(100, 60).NoteOff(100, 60).NoteOff(100, 60)});
    // The releases fall at ticks 200 and 300. The first one takes the note struck at 100, held 100
    // ticks; the second takes the one struck at 0, held 300. Pairing the oldest first would give
    // 200 ticks for both.
    ExpectNotes(Generate(file, Difficulty::SuperEasy), {{60, 100 / 960.0, 100 / 960.0}, {60, 0.0, 300 / 960.0}});
}

TEST(ContentNoteGenerator, NotesAreListedInReleaseOrder) {
    // C held from 0 to 500 around D from 100 to 150: D ends first and comes first.
    const Bytes file = MidiFile({MidiTrack().NoteOn(0, 60).NoteOn(100, 62).NoteOff(50, 62).NoteOff(350, 60)});
    // D is held only 50 ticks, so its duration is 0, yet its place in the list still comes from
    // its release at tick 150.
    ExpectNotes(Generate(file, Difficulty::SuperEasy), {{62, 100 / 960.0, 0.0}, {60, 0.0, 500 / 960.0}});
}

TEST(ContentNoteGenerator, OnlyTheRequestedBandPairsAcrossTracksAndChannels) {
    // Ticks count from 0 again in each track, so the releases in the second track are all at tick
    // 200. Key 60 is struck on channel 0 and released on channel 3, and still makes one note.
    const Bytes file = MidiFile({
        MidiTrack().NoteOn(0, 60, 90, 0).NoteOn(0, 72).NoteOn(0, 65).NoteOff(10, 64).NoteOn(0, 63),
        MidiTrack().NoteOff(200, 60, 0, 3).NoteOff(0, 72).NoteOff(0, 65),
    });
    // 63 is never released and 64 never struck: neither becomes a note.
    ExpectNotes(Generate(file, Difficulty::SuperEasy), {{60, 0.0, 200 / 960.0}});
    // Key 65 lies outside the bands and therefore lands in Easy beside 72. Both end at the same
    // tick, and they keep the order of their note-offs.
    ExpectNotes(Generate(file, Difficulty::Easy), {{72, 0.0, 200 / 960.0}, {65, 0.0, 200 / 960.0}});
    // A difficulty without notes is not an error: Generate still expects the completion callback,
    // here with an empty list.
    EXPECT_TRUE(Generate(file, Difficulty::Normal).empty());
}

TEST(ContentNoteGenerator, ReportsProgressThenCompletion) {
    const Bytes file = MidiFile({MidiTrack().NoteOn(0, 60).NoteOff(10, 60)});
    std::vector<std::string> calls;
    NoteList progressed;
    ContentNoteGenerator().GenerateNotes(
        file, Difficulty::SuperEasy,
        [&](float progress, const NoteList& notes) {
            calls.push_back("progress " + std::to_string(progress));
            progressed = notes;
        },
        [&](const NoteList& notes) {
            calls.push_back("complete " + std::to_string(notes.size()));
        },
        [&](std::string_view) { calls.push_back("error"); });
    // One vector records all three callbacks, so this checks their order as well as their number.
    // std::to_string writes a float with six decimals, hence 1.000000.
    EXPECT_EQ(calls, (std::vector<std::string>{"progress 1.000000", "complete 1"}));
    EXPECT_EQ(progressed.size(), 1u);
    // The callbacks are optional on the success path too; empty ones must be skipped, not called.
    EXPECT_NO_THROW(ContentNoteGenerator().GenerateNotes(file, Difficulty::SuperEasy, {}, {}, {}));
}

TEST(ContentNoteGenerator, EmptyContentWarnsAndReportsAnError) {
    // Has to exist before the generator runs, since the warning is written during the call.
    engine::LogCapture log;
    std::vector<std::string> errors;
    bool completed = false;
    // Progress and completion set the same flag, so either of them would fail the test.
    ContentNoteGenerator().GenerateNotes(
        {}, Difficulty::Easy, [&](float, const NoteList&) { completed = true; },
        [&](const NoteList&) { completed = true; }, [&](std::string_view m) { errors.emplace_back(m); });
    EXPECT_EQ(errors, (std::vector<std::string>{"MIDI file is empty"}));
    EXPECT_FALSE(completed);
    EXPECT_EQ(log.texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"Trying to parse note data from empty MIDI content, stopping progress..."}));
    EXPECT_NO_THROW(ContentNoteGenerator().GenerateNotes({}, Difficulty::Easy, {}, {}, {}));
}

// A tempo of 0 would put every note at time 0: the file is reported as an error, with no notes.
TEST(ContentNoteGenerator, ATempoOfZeroIsReportedAsAnError) {
    const Bytes file = MidiFile({MidiTrack().Tempo(0, 0), MidiTrack().NoteOn(480, 72).NoteOff(480, 72)});
    std::vector<std::string> errors;
    bool completed = false;
    ContentNoteGenerator().GenerateNotes(
        file, Difficulty::Easy, [&](float, const NoteList&) { completed = true; },
        [&](const NoteList&) { completed = true; }, [&](std::string_view m) { errors.emplace_back(m); });
    // Neither progress nor completion may run, so a caller that handles only those sees nothing of
    // this file.
    EXPECT_FALSE(completed);
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("tempo is 0")));
}

TEST(ContentNoteGenerator, AFileThatIsNotMidiRaisesInsteadOfReporting) {
    bool called = false;
    // Four bytes are enough to get past the check for empty content, so the failure comes from
    // reading the data as MIDI.
    const Bytes notMidi = {'R', 'I', 'F', 'F'};
    // The error callback sets the flag as well: a caller has to catch BinaryContentError, because
    // a file of the wrong format is not announced through any callback.
    EXPECT_THROW(ContentNoteGenerator().GenerateNotes(
                     notMidi, Difficulty::Easy, [&](float, const NoteList&) { called = true; },
                     [&](const NoteList&) { called = true; }, [&](std::string_view) { called = true; }),
                 BinaryContentError);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace Veltrano

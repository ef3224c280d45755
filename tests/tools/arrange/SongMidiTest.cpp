// A song's MIDI file as libsmf reads it: the conductor, one track per part on its own channel,
// and the chart track with every difficulty in its band, keeping the chart rules.

#include "tools/arrange/SongMidi.h"

#include "tests/tools/arrange/ChartChecks.h"
#include "tests/tools/arrange/SmfRead.h"
#include "tests/tools/arrange/SongFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace rr::arrange {
namespace {

using test::FixtureSong;
using test::MakeSong;
using test::ReadWithLibsmf;

// Encodes the fixture song and compares each track libsmf reads back with the part it was made
// from, so expected channels, programs and volumes come from the parsed song and not from
// constants.
TEST(SongMidi, ConductorAndPartTracksCarryTempoProgramsAndChannels) {
    const FixtureSong f = MakeSong(test::kFixtureSong);
    const auto bytes = BuildSongMidi(f.song, f.performance, f.charts);
    const test::SmfFile midi = ReadWithLibsmf(bytes);
    ASSERT_TRUE(midi.loaded);
    EXPECT_EQ(midi.format, 1);
    EXPECT_EQ(midi.ppqn, 480);
    // The conductor, one track per part, then the chart. An assertion, because the indices below
    // depend on it.
    ASSERT_EQ(midi.tracks.size(), 1 + f.song.parts.size() + 1);
    EXPECT_EQ(midi.tempoCount, 1);  // one tempo: the content reader only reads the first
    // 120 BPM: 60,000,000 microseconds / 120 = 500,000 per quarter note.
    EXPECT_EQ(midi.microsecondsPerQuarter, 500000);
    EXPECT_EQ(midi.numerator, 4);
    EXPECT_EQ(midi.denominator, 4);
    EXPECT_EQ(midi.tracks[0].name, "Fixture");
    // The conductor carries meta events alone; any channel event would put an entry in this set.
    EXPECT_TRUE(midi.tracks[0].channels.empty());

    std::set<int> used;
    for (std::size_t i = 0; i < f.song.parts.size(); ++i) {
        const Part& part = f.song.parts[i];
        // Track 0 is the conductor, so part i is on track i + 1.
        const test::SmfTrack& track = midi.tracks[i + 1];
        EXPECT_EQ(track.name, part.name);
        EXPECT_EQ(track.channels, std::set<int>{part.channel}) << part.name;
        // Compares the whole list, so a second program change fails even if it repeats the first.
        EXPECT_EQ(track.programs, (std::vector<std::pair<int, int>>{{part.channel, part.program}})) << part.name;
        // Controller 7 is channel volume. If the track never sets it, at() throws and the test
        // fails.
        EXPECT_EQ(track.controllers.at({part.channel, 7}), part.volume) << part.name;
        EXPECT_EQ(track.notes.size(), f.performance.parts[i].size()) << part.name;
        EXPECT_EQ(track.unpairedOffs, 0) << part.name;
        // insert reports false in second when an earlier part already took the channel.
        EXPECT_TRUE(used.insert(part.channel).second) << part.name << " shares a channel";
    }
    // The fixture lists lead, keys, bass and drums, so the drums are track 4. Channels count from
    // 0 here, which makes channel 10 a 9.
    EXPECT_EQ(midi.tracks[4].programs[0], (std::pair<int, int>{9, 0}));  // drums on channel 10
    EXPECT_EQ(midi.tracks[2].programs[0], (std::pair<int, int>{1, 4}));  // electric piano by name
    // Channel 15 is left to the chart track, so muting that channel cannot silence a part.
    EXPECT_EQ(used.count(15), 0u);
}

// Reads the chart track back, splits it by key into the difficulties' bands and checks each band
// twice: against the chart rules, and note by note against the chart it was written from.
TEST(SongMidi, ChartTrackHoldsEveryDifficultyInItsBandByTheRules) {
    const FixtureSong f = MakeSong(test::kFixtureSong);
    const test::SmfFile midi = ReadWithLibsmf(BuildSongMidi(f.song, f.performance, f.charts));
    ASSERT_TRUE(midi.loaded);
    const test::SmfTrack& chart = midi.tracks.back();
    EXPECT_EQ(chart.name, "Chart");
    EXPECT_EQ(chart.channels, std::set<int>{15});
    EXPECT_EQ(chart.controllers.at({15, 7}), 0);  // silent in an ordinary player
    std::size_t inBands = 0;
    for (const Chart& c : f.charts) {
        const auto notes = test::BandNotes(chart, c.rules);
        // The loop below indexes both lists together, so their sizes have to match before it runs.
        ASSERT_EQ(notes.size(), c.notes.size()) << DifficultyName(c.rules.difficulty);
        inBands += notes.size();
        test::ExpectChartRules(notes, c.rules, test::LastSound(f), "fixture");
        for (std::size_t i = 0; i < notes.size(); ++i)  // libsmf's seconds are ours
            EXPECT_NEAR(notes[i].start, TickSeconds(f.song, c.notes[i].start), 1e-6);
    }
    // A note whose key lies in no band would be missing from the sum.
    EXPECT_EQ(inBands, chart.notes.size());  // nothing outside the five bands
}

TEST(SongMidi, ChartOnlyFileHasTheConductorAndTheChart) {
    const FixtureSong f = MakeSong(test::kFixtureSong);
    const test::SmfFile full = ReadWithLibsmf(BuildSongMidi(f.song, f.performance, f.charts));
    // The {true} option drops the part tracks; the same song and charts go in, so the two files
    // can be compared directly.
    const test::SmfFile content = ReadWithLibsmf(BuildSongMidi(f.song, f.performance, f.charts, {true}));
    ASSERT_TRUE(content.loaded);
    // Checked before tracks[1] is read.
    ASSERT_EQ(content.tracks.size(), 2u);
    EXPECT_EQ(content.tracks[1].name, "Chart");
    EXPECT_EQ(content.tracks[1].notes.size(), full.tracks.back().notes.size());
    EXPECT_EQ(content.microsecondsPerQuarter, full.microsecondsPerQuarter);
}

}  // namespace
}  // namespace rr::arrange

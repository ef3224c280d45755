// Every song under songs/ parses, lasts 60 to 180 s, and its MIDI file keeps the chart rules for
// every difficulty; together they spread over tempos and moods.

#include "tools/arrange/ArrangementParser.h"
#include "tools/arrange/SongMidi.h"

#include "tests/tools/arrange/ChartChecks.h"
#include "tests/tools/arrange/SmfRead.h"
#include "tests/tools/arrange/SongFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace rr::arrange {
namespace {

const std::filesystem::path kSongs = std::filesystem::path(RR_TEST_DATA_DIR) / ".." / ".." / "songs";

// songs/<Name>/<Name>.arr
std::vector<std::filesystem::path> ShippedSongs() {
    // The .arr path is derived from the folder's name instead of searched for, so a folder without
    // its file still enters the list and fails the regular-file check in the test rather than
    // being skipped.
    std::vector<std::filesystem::path> songs;
    for (const auto& entry : std::filesystem::directory_iterator(kSongs))
        if (entry.is_directory()) songs.push_back(entry.path() / (entry.path().filename().string() + ".arr"));
    // directory_iterator gives entries in no set order; sorting makes the songs run in the same
    // order everywhere.
    std::sort(songs.begin(), songs.end());
    return songs;
}

TEST(ShippedSongs, EachParsesLastsOneToThreeMinutesAndKeepsTheChartRules) {
    const auto songs = ShippedSongs();
    // With no songs the loop below would check nothing, so an almost empty folder has to fail
    // here.
    ASSERT_GE(songs.size(), 5u);
    std::set<std::string> moods;
    std::vector<double> tempos;
    for (const auto& path : songs) {
        SCOPED_TRACE(path.filename().string());
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "each song folder holds <Name>.arr";
        test::FixtureSong f{LoadArrangement(path), {}, {}};
        // Same order as MakeSong: the charts are built from the performance, so it has to exist
        // first.
        f.performance = Perform(f.song);
        f.charts = BuildCharts(f.song, f.performance);
        const double seconds = TickSeconds(f.song, f.performance.length);
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 180.0);
        EXPECT_FALSE(f.song.source.empty()) << "say where the melody comes from";
        moods.insert(f.song.mood);
        tempos.push_back(f.song.bpm);

        const test::SmfFile midi = test::ReadWithLibsmf(BuildSongMidi(f.song, f.performance, f.charts));
        ASSERT_TRUE(midi.loaded);
        // Starts again at 0 for each song. The comparison relies on the charts coming easiest
        // first; equal counts pass.
        std::size_t previous = 0;
        for (const Chart& chart : f.charts) {
            // Notes are taken from the encoded file, where the chart is the last track, so the
            // writer is checked along with the chart builder.
            const auto notes = test::BandNotes(midi.tracks.back(), chart.rules);
            test::ExpectChartRules(notes, chart.rules, test::LastSound(f), path.stem().string());
            EXPECT_GE(notes.size(), previous) << "a harder chart has fewer notes: " << DifficultyName(chart.rules.difficulty);
            previous = notes.size();
        }
    }
    // The set drops duplicates, so two songs sharing a mood make it smaller than the song list.
    EXPECT_EQ(moods.size(), songs.size()) << "every song its own mood";
    std::sort(tempos.begin(), tempos.end());
    // Once sorted, neighbours are the closest pairs, so 10 BPM between them means 10 between any
    // two: 90, 100, 112 passes and 90, 99 fails.
    for (std::size_t i = 1; i < tempos.size(); ++i) EXPECT_GE(tempos[i] - tempos[i - 1], 10.0) << "tempos spread out";
}

}  // namespace
}  // namespace rr::arrange

// How charts follow the music: holds on long notes, beat notes in long rests, lanes along the
// melody's contour, at most 2 lanes between close notes, and the per-section hints.

#include "tools/arrange/ChartBuilder.h"

#include "tests/tools/arrange/SongFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr::arrange {
namespace {

using test::MakeSong;
using Veltrano::Data::Difficulty;

constexpr std::size_t kEasy = static_cast<std::size_t>(Difficulty::Easy);

// A one-part song at `tempo` with these melody bars in 4/4.
std::string Melody(int tempo, const std::string& bars, const std::string& extra = "") {
    return "title T\ntempo " + std::to_string(tempo) +
           "\ntime 4/4\npart lead melody program 0\npart bass bass program 32\n"
           "section S\n  lead " + bars + "\n" + extra + "form S\n";
}

std::vector<double> Starts(const test::FixtureSong& f, std::size_t difficulty) {
    std::vector<double> starts;
    for (const ChartNote& n : f.charts[difficulty].notes) starts.push_back(TickSeconds(f.song, n.start));
    return starts;
}

TEST(ChartBuilder, LongNotesAreHoldsThatEndOneGapEarlyAndShortOnesAreTaps) {
    // 60 BPM: a beat is a second.
    const auto f = MakeSong(Melody(60, "| C5:2 D5:1 E5:0.5 F5:0.5 | G5:1 r:3 |"));
    const auto& easy = f.charts[kEasy].notes;
    ASSERT_GE(easy.size(), 4u);
    EXPECT_TRUE(easy[0].hold);
    EXPECT_NEAR(TickSeconds(f.song, easy[0].end), 2.0 - 0.35, 0.01);  // let go a gap before D5
    EXPECT_TRUE(easy[1].hold);  // a beat (1 s) less the gap still makes a hold of 0.65 s
    EXPECT_EQ(Starts(f, kEasy)[1], 2.0);
    EXPECT_EQ(Starts(f, kEasy)[2], 3.0);  // E5; F5 off the beat is left to harder charts
    EXPECT_EQ(Starts(f, kEasy)[3], 4.0);
    const auto normal = Starts(f, static_cast<std::size_t>(Difficulty::Normal));
    EXPECT_NE(std::find(normal.begin(), normal.end(), 3.5), normal.end());
}

TEST(ChartBuilder, LongRestsGetNotesOnTheBeat) {
    const auto f = MakeSong(Melody(120, "| C5:1 r:3 | r:4 | r:4 | r:4 | C5:4 |"));
    for (const Chart& chart : f.charts) {
        const auto& notes = chart.notes;
        ASSERT_GE(notes.size(), 3u);
        for (std::size_t i = 1; i < notes.size(); ++i) {
            EXPECT_LE(TickSeconds(f.song, notes[i].start - notes[i - 1].start), kMaxChartGap + 1e-9);
            EXPECT_EQ(notes[i].start % kTicksPerQuarter, 0) << "fill notes sit on beats";
        }
        EXPECT_EQ(TickSeconds(f.song, notes.back().start), 8.0);  // the last C5
    }
}

TEST(ChartBuilder, AHoldTooLongForTheTwoSecondRuleGivesWayToNotesOnTheBeat) {
    // 80 BPM in 3/4: a bar is 2.25 s, so each dotted half is longer than one chart gap may be.
    const auto f = MakeSong("title T\ntempo 80\ntime 3/4\npart lead melody program 0\n"
                            "section S\n  lead | G5:3 | E5:3 | C5:3 | D5:3 |\nform S\n");
    for (const Chart& chart : f.charts) {
        const auto& notes = chart.notes;
        SCOPED_TRACE(std::string(DifficultyName(chart.rules.difficulty)));
        ASSERT_FALSE(notes.empty());
        EXPECT_TRUE(notes[0].hold);
        for (std::size_t i = 1; i < notes.size(); ++i) {
            EXPECT_LE(TickSeconds(f.song, notes[i].start - notes[i - 1].start), kMaxChartGap + 1e-9);
            EXPECT_GE(TickSeconds(f.song, notes[i].start - ChartGapFrom(notes[i - 1])), chart.rules.minGap);
            EXPECT_EQ(notes[i].start % (kTicksPerQuarter / 4), 0) << "note " << i << " is off the beat grid";
        }
    }
}

TEST(ChartBuilder, LanesRiseWithThePitchFallWithItAndRepeatWithIt) {
    const auto f = MakeSong(Melody(60, "| C5 D5 E5 F5 | G5 G5 F5 E5 | D5 C5 C5 C5 |"));
    const auto& easy = f.charts[kEasy].notes;
    ASSERT_EQ(easy.size(), 12u);
    const std::vector<int> keys = {72, 74, 76, 77, 79, 79, 77, 76, 74, 72, 72, 72};
    for (std::size_t i = 1; i < easy.size(); ++i) {
        const int rise = keys[i] - keys[i - 1];
        const int step = easy[i].lane - easy[i - 1].lane;
        EXPECT_EQ(step > 0, rise > 0) << "note " << i;
        EXPECT_EQ(step < 0, rise < 0) << "note " << i;
    }
    EXPECT_EQ(easy[4].lane, 4);  // G5, the top of the section, on the top lane
    EXPECT_EQ(easy[0].lane, 0);
}

TEST(ChartBuilder, CloseNotesMoveAtMostTwoLanesWhileSlowOnesMayLeap) {
    // Octave leaps: eighths at 120 BPM for SuperHard are 0.25 s apart; quarters at 60 BPM 1 s.
    const auto fast = MakeSong(Melody(120, "| C4:0.5 C6 C4 C6 C4 C6 C4 C6 | C4:4 |"));
    const auto& hard = fast.charts[static_cast<std::size_t>(Difficulty::SuperHard)].notes;
    ASSERT_GE(hard.size(), 8u);
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_LE(std::abs(hard[i].lane - hard[i - 1].lane), 2) << "note " << i;
        EXPECT_NE(hard[i].lane, hard[i - 1].lane) << "a leap still moves";
    }
    const auto slow = MakeSong(Melody(60, "| C4' C6' C4' C6' |"));  // staccato: taps, a second apart
    const auto& easy = slow.charts[kEasy].notes;
    ASSERT_EQ(easy.size(), 4u);
    EXPECT_EQ(std::abs(easy[1].lane - easy[0].lane), 4);
}

TEST(ChartBuilder, SectionHintsChooseWhatTheChartFollows) {
    const std::string bass = "pattern bass pulse 1 . 1 1\n";
    auto text = [&](const std::string& chart) {
        return "title T\ntempo 60\ntime 4/4\npart lead melody program 0\npart bass bass program 32\n" + bass +
               "section S\n  chords | C | C |\n  lead | C5:4 | C5:4 |\n  bass pulse\n" + chart + "form S\n";
    };
    const auto byBass = MakeSong(text("  chart bass\n"));
    EXPECT_EQ(Starts(byBass, kEasy), (std::vector<double>{0, 2, 3, 4, 6, 7}));  // the bass, beats 1 3 4
    const auto byBeat = MakeSong(text("  chart beat\n"));
    EXPECT_EQ(Starts(byBeat, kEasy), (std::vector<double>{0, 2, 4, 6}));  // the strong beats
    EXPECT_EQ(Starts(byBeat, static_cast<std::size_t>(Difficulty::Normal)),
              (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    const auto byMelody = MakeSong(text(""));
    EXPECT_TRUE(byMelody.charts[kEasy].notes[0].hold);
}

TEST(ChartBuilder, AdvancedUsesSevenLanesTheOthersFive) {
    const auto f = MakeSong(test::kFixtureSong);
    for (const Chart& chart : f.charts) {
        int top = 0;
        for (const ChartNote& n : chart.notes) {
            EXPECT_GE(n.lane, 0);
            top = std::max(top, n.lane);
        }
        EXPECT_EQ(top, chart.rules.lanes - 1) << DifficultyName(chart.rules.difficulty);
        EXPECT_EQ(chart.rules.lanes, chart.rules.difficulty == Difficulty::Advanced ? 7 : 5);
    }
}

}  // namespace
}  // namespace rr::arrange

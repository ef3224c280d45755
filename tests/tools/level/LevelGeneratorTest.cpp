/*
 * Checks the generator that turns a content chart into a level of notes on platforms. Small charts
 * pin down the exact times, x positions and links, while long ones are held against general rules
 * over several seeds and difficulties. Many of those rules are worked out again here from the
 * finished notes instead of being left to CheckLevel, so a mistake shared by generator and checker
 * can still be found. SplitIntoPlatforms gives the first and last note index of each platform,
 * both included, and most of these calculations start from it.
 */
#include "tools/level/LevelGenerator.h"

#include "game/gameplay/MapElementNames.h"
#include "game/gameplay/MapSetting.h"
#include "game/song/TextSongDataReader.h"
#include "tests/tools/level/LevelCharts.h"
#include "tests/tools/level/SameNotes.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/PlatformSpans.h"
#include "tools/level/SongTextWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace rr::level {
namespace {

using test::Chart;
using test::ChartNote;
using test::ExpectSameNotes;
using test::RandomChart;
namespace names = MapElementNames;

// Wraps GenerateLevel so that a test names only the options it cares about; the rest are Easy,
// seed 0 and the default limits.
GeneratedLevel Generate(const std::vector<test::ContentNote>& chart, const std::string& difficulty = "Easy",
                        std::uint64_t seed = 0, const LevelLimits& limits = {}) {
    LevelOptions options;
    options.seed = seed;
    options.difficulty = difficulty;
    options.limits = limits;
    return GenerateLevel(chart, options);
}

// What the small charts below must become, note by note. Kinds are left to the seed; times, x
// and links follow from the rules alone.
struct RuleCase {
    // The times, x positions and links run in parallel, one entry for each note of the finished
    // level. They can be shorter than the chart, since merged notes disappear.
    const char* rule;
    std::vector<ChartNote> chart;
    std::vector<float> times;
    std::vector<float> xs;
    std::vector<bool> links;
    std::string difficulty = "Easy";
    float swipeSensitive = 1.0f;
};

TEST(LevelGenerator, EachRuleOnASmallChart) {
    // On Easy a lane's x is (lane - 2) * 0.75, so lane 0 is at -1.5 and lane 4 at 1.5. Steering
    // covers 3 units a second in whole lanes: 0.5 s gives 1.5 units, two lanes, and 0.45 s gives
    // 1.35 units, cut to one. At half sensitivity a full second gives two lanes. On Advanced, a
    // second from 2.25 towards lane 0 at -2.25 covers 3 units and ends at -0.75.
    const std::vector<RuleCase> cases = {
        {"notes closer than a jump share a platform", {{1.0f, 2}, {1.3f, 2}, {2.0f, 2}},
         {1.0f, 1.3f, 2.0f}, {0, 0, 0}, {true, false, false}},
        {"notes a jump apart stay apart", {{1.0f, 2}, {1.5f, 2}}, {1.0f, 1.5f}, {0, 0}, {false, false}},
        {"a held note runs on to the next; that note keeps its lane beside the line",
         {{1.0f, 2, 0.3f}, {2.0f, 3}, {3.0f, 2}}, {1.0f, 2.0f, 3.0f}, {0, 0.75f, 0}, {true, false, false}},
        {"a gap too long to jump is run along; a lane two away is pulled to one",
         {{1.0f, 2}, {3.0f, 4}, {3.5f, 4}}, {1.0f, 3.0f, 3.5f}, {0, 0.75f, 1.5f}, {true, false, false}},
        {"a lane move is cut to what 0.5 s of steering covers", {{1.0f, 0}, {1.5f, 4}, {2.0f, 4}},
         {1.0f, 1.5f, 2.0f}, {-1.5f, 0, 1.5f}, {false, false, false}},
        {"a shorter jump allows one lane", {{1.0f, 0}, {1.45f, 4}}, {1.0f, 1.45f}, {-1.5f, -0.75f}, {false, false}},
        {"a second of steering crosses the track", {{1.0f, 0}, {2.0f, 4}}, {1.0f, 2.0f}, {-1.5f, 1.5f},
         {false, false}},
        {"half the swipe sensitivity, half the reach", {{1.0f, 0}, {2.0f, 4}}, {1.0f, 2.0f}, {-1.5f, 0},
         {false, false}, "Easy", 0.5f},
        {"too-close notes merge onto the first one's lane", {{1.0f, 1}, {1.05f, 3}, {1.6f, 1}}, {1.0f, 1.6f},
         {-0.75f, -0.75f}, {false, false}},
        {"a chord merges onto its lowest lane, whatever the release order", {{1.0f, 3}, {1.0f, 1}, {1.6f, 2}},
         {1.0f, 1.6f}, {-0.75f, 0}, {false, false}},
        {"a hold merged into a tap still links", {{1.0f, 1}, {1.1f, 3, 1.0f}, {2.0f, 1}}, {1.0f, 2.0f},
         {-0.75f, -0.75f}, {true, false}},
        {"notes listed by release are put in time order", {{1.0f, 2, 2.0f}, {1.5f, 1}, {2.5f, 3}},
         {1.0f, 1.5f, 2.5f}, {0, -0.75f, 0.75f}, {true, false, false}},
        {"lanes beyond Easy's five land on the outer lane", {{1.0f, 9}, {2.0f, 9}}, {1.0f, 2.0f}, {1.5f, 1.5f},
         {false, false}},
        {"Advanced has seven lanes, the same distance apart", {{1.0f, 9}, {2.0f, 0}}, {1.0f, 2.0f},
         {2.25f, -0.75f}, {false, false}, "Advanced"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // The limits depend on the swipe sensitivity, so the case that halves it gets its shorter
        // reach from here.
        const LevelLimits limits = LevelLimits::For(MapSetting{}, c.swipeSensitive);
        for (std::uint64_t seed : {0u, 1u, 2u}) {  // the rules hold whatever the kinds
            const GeneratedLevel level = Generate(Chart(c.chart), c.difficulty, seed, limits);
            // Must stop on a mismatch, because the loop below indexes the level by the expected
            // count.
            ASSERT_EQ(level.notes.size(), c.times.size());
            for (std::size_t i = 0; i < c.times.size(); ++i) {
                EXPECT_FLOAT_EQ(level.notes[i].time, c.times[i]) << "note " << i;
                EXPECT_FLOAT_EQ(level.notes[i].xPlatform, c.xs[i]) << "note " << i;
                EXPECT_EQ(level.notes[i].linkWithTheNext, c.links[i]) << "note " << i;
            }
        }
    }
}

// Eighth notes at a brisk tempo are too close to jump between; short holds among them link on to
// the next beat. The passage still jumps every couple of seconds.
TEST(LevelGenerator, DensePassagesJumpEveryFewSeconds) {
    std::vector<test::ChartNote> notes;
    // A gap of 0.43 s is just under the 0.45 s a jump needs. Every fourth note is held for 0.25 s
    // and so ends 0.18 s before the next beat.
    for (int i = 0; i < 60; ++i) {
        test::ChartNote n{1.0f + 0.43f * static_cast<float>(i), i % 5};
        if (i % 4 == 2) n.hold = 0.25f;
        notes.push_back(n);
    }
    const auto chart = Chart(notes);
    const GeneratedLevel level = Generate(chart);
    EXPECT_TRUE(CheckLevel(level.notes, LevelLimits{}).ok());
    // Leaving out one note turns two gaps of 0.43 s into one of 0.86 s, which is long enough to
    // jump.
    EXPECT_GT(level.stats.dropped, 0u);
    // No note may vanish uncounted: each one of the chart is either in the level, merged into
    // another or dropped.
    EXPECT_EQ(level.stats.notes + level.stats.merged + level.stats.dropped, chart.size());
    const auto spans = SplitIntoPlatforms(level.notes);
    // The passage lasts about 25 s. Linked from end to end it would be a single platform, which
    // this bound rules out.
    EXPECT_GT(spans.size(), 8u);
    for (std::size_t p = 0; p < spans.size(); ++p) {
        // A run lasts the longest run and at most one beat more (the tap that ends a hold).
        const float seconds = level.notes[spans[p].last].time - level.notes[spans[p].first].time;
        EXPECT_LE(seconds, 2.0f + 0.43f + 1e-4f) << "platform " << p;
    }
    // A slower passage loses nothing.
    const auto slow = Chart({{1.0f, 0}, {1.6f, 1}, {2.2f, 2}, {2.8f, 3}, {3.4f, 4}});
    // The gaps are 0.6 s here, so each note can have a platform of its own.
    EXPECT_EQ(Generate(slow).stats.dropped, 0u);
}

TEST(LevelGenerator, BadChartsAreRefusedWithTheNote) {
    struct Bad {
        std::vector<test::ContentNote> chart;
        std::string difficulty;
        std::string message;
    };
    // Damages only the middle note of three, so the message must point at index 1. Chart numbers
    // the notes in release order, which makes the noteOrder 1 too.
    auto with = [](auto change) {
        auto chart = Chart({{1.0f, 0}, {2.0f, 1}, {3.0f, 2}});
        change(chart[1]);
        return chart;
    };
    const std::vector<Bad> cases = {
        {{}, "Easy", "the chart has no notes"},
        {with([](auto& n) { n.timeAppear = std::nanf(""); }), "Easy", "chart note 1 (noteOrder 1): timeAppear"},
        {with([](auto& n) { n.timeAppear = -1.0f; }), "Easy", "chart note 1 (noteOrder 1): timeAppear"},
        {with([](auto& n) { n.duration = -0.5f; }), "Easy", "chart note 1 (noteOrder 1): duration"},
        {with([](auto& n) { n.duration = INFINITY; }), "Easy", "chart note 1 (noteOrder 1): duration"},
        {with([](auto& n) { n.stringIndex = -1; }), "Easy", "chart note 1 (noteOrder 1): stringIndex"},
        {Chart({{1.0f, 0}}), "Medium", "unknown difficulty \"Medium\""},
        {Chart({{1.0f, 0}}), "NUM_TYPE", "unknown difficulty"},
    };
    // Being accepted is itself a failure, and an exception of any type other than
    // LevelGeneratorError ends the test as failed.
    for (const Bad& c : cases) {
        try {
            Generate(c.chart, c.difficulty);
            ADD_FAILURE() << "accepted, expected: " << c.message;
        } catch (const LevelGeneratorError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The single note is both start and finish: it needs a flat platform and has no next note to link
// to.
TEST(LevelGenerator, OneNoteIsAFlatLevel) {
    const GeneratedLevel level = Generate(Chart({{2.0f, 4}}));
    ASSERT_EQ(level.notes.size(), 1u);
    EXPECT_EQ(level.notes[0].platformTemplateName, names::kFlatPlatform);
    EXPECT_FALSE(level.notes[0].linkWithTheNext);
    EXPECT_EQ(level.stats.platforms, 1u);
}

TEST(LevelGenerator, TheSameSeedGivesTheSameLevel) {
    const auto chart = RandomChart(11, 300, 4);
    // The levels are compared as song text, which covers whatever is written to the file in one
    // comparison.
    const std::string first = WriteSongText(Generate(chart, "Normal", 5).notes);
    EXPECT_EQ(WriteSongText(Generate(chart, "Normal", 5).notes), first);
    // Guards against a seed that is ignored. With 300 notes there are plenty of choices for
    // another seed to make differently.
    EXPECT_NE(WriteSongText(Generate(chart, "Normal", 6).notes), first);
}

// Walls are judged here from the notes alone, the way a player meets them: on a platform that
// holds still and keeps its x, well after the landing and before the take-off, beside the line.
TEST(LevelGenerator, WallsCanAlwaysBeDodged) {
    const LevelLimits limits;
    // Counts the walls met, because without any the checks in the loop would not run and the test
    // would pass for nothing.
    std::size_t walls = 0;
    for (const char* difficulty : {"Easy", "Normal", "Advanced", "SuperHard"}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            const GeneratedLevel level = Generate(RandomChart(seed, 300, 6), difficulty, seed);
            const auto spans = SplitIntoPlatforms(level.notes);
            for (std::size_t p = 0; p < spans.size(); ++p) {
                const NoteData& first = level.notes[spans[p].first];
                const NoteData& last = level.notes[spans[p].last];
                for (std::size_t i = spans[p].first; i <= spans[p].last; ++i) {
                    const NoteData& n = level.notes[i];
                    if (n.noteTemplateName != names::kMusicNoteWithWall) continue;
                    ++walls;
                    SCOPED_TRACE(std::string(difficulty) + " seed " + std::to_string(seed) + " note " + std::to_string(i));
                    // Neither the first platform nor the last may carry a wall.
                    EXPECT_TRUE(p > 0 && p + 1 < spans.size());
                    EXPECT_TRUE(first.platformTemplateName == names::kFlatPlatform ||
                                first.platformTemplateName == names::kRoundedPlatform);
                    // The first note of the platform is the landing and the last is the take-off,
                    // and the wall keeps the same lead time from both.
                    EXPECT_GE(n.time - first.time, limits.wallLeadTime);
                    EXPECT_GE(last.time - n.time, limits.wallLeadTime);
                    // The sign tells on which side of the platform's line the wall stands; the
                    // notes near it are compared with this sign below.
                    const float side = n.xPlatform - first.xPlatform;
                    // Runner and wall touch when their centres are as far apart as their two half
                    // widths together, so this asks for 0.1 units of clear space beyond that.
                    EXPECT_GE(std::abs(side), limits.runnerHalfWidth + limits.wallHalfWidth + 0.1f);
                    EXPECT_GT(n.beforeWallDuration, 0.0f);
                    // No note near the wall lures the runner to its side.
                    for (std::size_t j = spans[p].first; j <= spans[p].last; ++j) {
                        const NoteData& m = level.notes[j];
                        // The product of two offsets is positive when both lie on the same side.
                        // With the wall at 0.75, a note at 0.75 gives 0.5625 and fails, while one
                        // on the line gives 0 and one at -0.75 a negative number.
                        if (j != i && std::abs(m.time - n.time) < limits.wallLeadTime) {
                            EXPECT_LE((m.xPlatform - first.xPlatform) * side, 0.0f) << "note " << j;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(walls, 20u);
}

// Single notes 0.8 to 1.2 s apart, the places where platforms move, with long moves between them
// and runs on the outer lanes.
TEST(LevelGenerator, MovingPlatformsStayOnTheTrackAndWithinReach) {
    const LevelLimits limits;
    std::vector<ChartNote> notes;
    float time = 1.0f;
    // The index has already gone up when the gap is added, so the gaps run 1.0, 1.2, 0.8 s and
    // repeat. The lanes go 0, 3, 1, 4, 2 and then switch between 4 and 0, so both middle and outer
    // lanes get platforms with room to move.
    for (int i = 0; i < 200; ++i, time += 0.8f + 0.2f * static_cast<float>(i % 3))
        notes.push_back({time, i % 10 < 5 ? i * 3 % 5 : (i % 2) * 4});
    std::size_t moving = 0;
    for (std::uint64_t seed = 0; seed < 4; ++seed) {
        const GeneratedLevel level = Generate(Chart(notes), "SuperHard", seed);
        // The two end notes are left out, because each moving platform is measured against the
        // note before it and the note after it.
        for (std::size_t i = 1; i + 1 < level.notes.size(); ++i) {
            const NoteData& n = level.notes[i];
            if (n.platformTemplateName != names::kMovingPlatform) continue;
            ++moving;
            SCOPED_TRACE("seed " + std::to_string(seed) + " note " + std::to_string(i));
            // The platform may pass its bound by one frame's travel before it turns: at 0.9 units
            // a second that is 0.03 units. The track and reach checks below allow for this.
            const float overshoot = std::abs(n.xSpeed) / 30.0f;  // one frame at 30 frames a second
            EXPECT_GT(std::abs(n.xSpeed), 0.0f);
            EXPECT_LE(std::abs(n.xSpeed), limits.maxMovingSpeed);
            EXPECT_LT(n.xMin, n.xMax);
            EXPECT_GE(n.xMin - overshoot, -1.5f - 1e-5f);  // inside Easy's five lanes
            EXPECT_LE(n.xMax + overshoot, 1.5f + 1e-5f);
            // From anywhere it may be, the runner reaches it and the next platform in time.
            const float lo = std::min(n.xPlatform, n.xMin - overshoot), hi = std::max(n.xPlatform, n.xMax + overshoot);
            const NoteData& before = level.notes[i - 1];
            const NoteData& after = level.notes[i + 1];
            // Takes the farther end of the sweep, since the platform may be anywhere in it at the
            // landing. Steering covers 3 units a second, so a gap of 0.8 s allows 2.4 units; the
            // small addition absorbs float rounding.
            EXPECT_LE(std::max(std::abs(hi - before.xPlatform), std::abs(before.xPlatform - lo)),
                      3.0f * (n.time - before.time) + 1e-4f);
            // The same test for leaving: the runner sets off from wherever the platform has
            // carried it.
            EXPECT_LE(std::max(std::abs(after.xPlatform - lo), std::abs(hi - after.xPlatform)),
                      3.0f * (after.time - n.time) + 1e-4f);
        }
    }
    // Makes sure that enough moving platforms turned up for the checks above to mean something.
    EXPECT_GT(moving, 10u);
}

// Five hundred notes of every kind of gap and lane, on every difficulty: the level keeps every
// limit, reads back from its text unchanged, and uses every kind of platform.
TEST(LevelGenerator, LongRandomChartsMakeLevelsThatKeepTheLimits) {
    const LevelLimits limits;
    for (const char* difficulty : {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(difficulty) + " seed " + std::to_string(seed));
            // Lanes go up to 11, well past the five of Easy and the seven of Advanced, so the pull
            // to the outer lane is exercised as well.
            const auto chart = RandomChart(seed, 500, 11);
            const GeneratedLevel level = Generate(chart, difficulty, seed);

            const LevelReport report = CheckLevel(level.notes, limits);
            EXPECT_TRUE(report.ok()) << ReportToJson(report).dump(1);
            // The level is written as song text and read back by the game's reader, so a value
            // that loses precision in the text shows up here.
            ExpectSameNotes(level.notes, TextSongDataReader().Read(WriteSongText(level.notes)));

            // The core of reachability, recomputed from the notes: every jump is long enough, and
            // short enough to stay in view, and every sideways move between still platforms fits it.
            const auto spans = SplitIntoPlatforms(level.notes);
            // A jump runs from the last note of one platform to the first note of the next, so the
            // count starts at the second platform.
            for (std::size_t p = 1; p < spans.size(); ++p) {
                const NoteData& from = level.notes[spans[p - 1].last];
                const NoteData& to = level.notes[spans[p].first];
                const float gap = to.time - from.time;
                EXPECT_GE(gap, 0.45f - 1e-5f) << "platform " << p;
                EXPECT_LE(gap, 1.55f) << "platform " << p;
                // Moving platforms are left out because their x at the landing is not fixed; their
                // reach has a test of its own.
                const bool still = level.notes[spans[p - 1].first].xSpeed == 0.0f && to.xSpeed == 0.0f;
                if (still) {
                    // Measures from the first note of the platform left behind, because later
                    // notes of a run can lie beside its line. A gap of 0.5 s allows 1.5 units.
                    EXPECT_LE(std::abs(to.xPlatform - level.notes[spans[p - 1].first].xPlatform), 3.0f * gap + 1e-4f);
                }
            }
            // Twists turn as the platform builds them: floor(circles per unit × length) turns.
            for (const auto& span : spans) {
                const NoteData& first = level.notes[span.first];
                if (first.platformType != PlatformType::Twist) continue;
                // The length is the time from first to last note plus 0.02 s, at 10 units a
                // second. A run of 1.5 s is thus 15.2 units long, and at 0.1 circles per unit it
                // makes 1.52 circles, one whole turn of 1.52 s.
                const float seconds = level.notes[span.last].time - first.time + 0.02f;
                const float turns = std::floor(first.twistedCirclesPerZ * seconds * 10.0f);
                // This must be checked on its own: with 0 turns the division in the next check
                // gives infinity and would pass.
                EXPECT_GE(turns, 1.0f);
                EXPECT_GE(seconds / turns, 1.0f);
            }

            // Counts platforms and links again from the notes, so the statistics are compared with
            // the level itself and not just with each other.
            std::size_t kinds = 0, links = 0;
            for (const auto& [name, count] : level.stats.platformKinds) kinds += count;
            for (const NoteData& n : level.notes) links += n.linkWithTheNext;
            EXPECT_EQ(kinds, spans.size());
            EXPECT_EQ(level.stats.platforms, spans.size());
            EXPECT_EQ(level.stats.links, links);
            EXPECT_EQ(level.stats.chartNotes, chart.size());
            EXPECT_EQ(level.stats.notes + level.stats.merged + level.stats.dropped, chart.size());
            // SuperEasy is excused from having moving platforms and must have no walls. On the
            // other difficulties each template has to turn up at least once in every one of these
            // levels.
            const bool still = std::string(difficulty) == "SuperEasy";
            for (const std::string_view name : names::kPlatformTemplates)
                if (!(still && name == names::kMovingPlatform)) {
                    EXPECT_GT(level.stats.platformKinds.count(std::string(name)), 0u) << name;
                }
            if (still) {
                EXPECT_EQ(level.stats.walls, 0u);
            }
        }
    }
}

}  // namespace
}  // namespace rr::level

/*
 * Checks that CheckLevel accepts a playable level and names the note and the rule when a limit is
 * broken. Note builds a plain valid note, GoodLevel puts twelve of them into a level that keeps
 * the default limits, and the tests damage a copy of it in chosen places. GoodLevel must therefore
 * stay within the limits itself, or a reported break no longer points at the damage. ReportToJson
 * is both tested and used to explain failures.
 */
#include "tools/level/LevelCheck.h"

#include "game/gameplay/MapElementNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rr::level {
namespace {

namespace names = MapElementNames;

// Fills in what the checker looks at with acceptable values: known clip names, speeds of 1 and
// short zones. A test can then break one limit by changing one field.
NoteData Note(float time, float x, std::string_view platformTemplate, PlatformType type = PlatformType::Bot) {
    NoteData n;
    n.time = time;
    // A platform that holds still has both sweep bounds on its own x; only the moving one gets
    // wider bounds later.
    n.xPlatform = n.xMin = n.xMax = x;
    n.platformType = type;
    n.platformTemplateName = platformTemplate;
    n.noteTemplateName = names::kMusicNote;
    n.beforeNoteDuration = 0.1f;
    n.beforeLandingDuration = 0.1f;
    n.animLandingSpeed = n.animRunningStartSpeed = n.animRunningLoopSpeed = n.animRunningEndSpeed = 1.0f;
    n.animJumpOffSpeed = n.animInTheAirBeginSpeed = n.animInTheAirLoopSpeed = n.animDieSpeed = 1.0f;
    n.animLanding = names::kAnimLanding;
    n.animRunningStart = names::kAnimRunningStart;
    n.animRunningLoop = names::kAnimRunningLoop;
    n.animRunningEnd = names::kAnimRunningEnd;
    n.animJumpOff = names::kAnimJumpOff;
    n.animInTheAirBegin = names::kAnimInTheAirBegin;
    n.animInTheAirLoop = names::kAnimInTheAirLoop;
    n.animDie = names::kAnimDie;
    return n;
}

// A small level with one platform of each kind, every one within the limits:
//   0      flat, the start                       x 0
//   1-5    rounded run, a wall on note 3         x 0.75, the wall at 0
//   6      moving, -0.5 to 0.5 at 0.8 units/s    x 0
//   7-8    twisted, one turn in 1.52 s           x 0
//   9      slope left                            x -0.75
//   10     slope right, a slope-to-slope jump    x 0
//   11     flat, the finish                      x 0
std::vector<NoteData> GoodLevel() {
    // The loops below and the cases in the tests address these notes by position, so inserting or
    // reordering one means renumbering them all.
    std::vector<NoteData> notes = {
        Note(1.0f, 0, names::kFlatPlatform),
        Note(2.0f, 0.75f, names::kRoundedPlatform), Note(2.25f, 0.75f, names::kRoundedPlatform),
        Note(2.75f, 0, names::kRoundedPlatform), Note(3.25f, 1.5f, names::kRoundedPlatform),
        Note(3.5f, 0.75f, names::kRoundedPlatform),
        Note(4.0f, 0, names::kMovingPlatform),
        Note(5.0f, 0, names::kTwistedPlatform, PlatformType::Twist), Note(6.5f, 0, names::kTwistedPlatform, PlatformType::Twist),
        Note(7.2f, -0.75f, names::kSlopeLeftPlatform, PlatformType::SlopLeft),
        Note(7.8f, 0, names::kSlopeRightPlatform, PlatformType::SlopRight),
        Note(8.5f, 0, names::kFlatPlatform),
    };
    // A link joins a note to the one after it on the same platform, so notes 5 and 8 end their
    // runs unlinked. Twelve notes less five links gives the seven platforms the first test
    // expects.
    for (std::size_t i : {1u, 2u, 3u, 4u, 7u}) notes[i].linkWithTheNext = true;
    for (std::size_t i : {2u, 3u, 4u}) notes[i].yChar = 0.3f;
    // The wall at x 0 stands 0.75 beside the platform's line, and at 2.75 s it is 0.75 s from both
    // the landing at 2.0 and the take-off at 3.5.
    notes[3].noteTemplateName = names::kMusicNoteWithWall;
    notes[3].beforeWallDuration = 0.05f;
    notes[6].xMin = -0.5f;
    notes[6].xMax = 0.5f;
    notes[6].xSpeed = 0.8f;
    // The twist lasts 1.5 s plus 0.02 s, which at 10 units a second is 15.2 units. This rate gives
    // 1.5 circles over that length, and rounding down leaves one whole turn.
    notes[7].twistedCirclesPerZ = notes[8].twistedCirclesPerZ = 1.5f / 15.2f;
    for (std::size_t i = 0; i < notes.size(); ++i) notes[i].id = static_cast<std::int32_t>(i);
    return notes;
}

TEST(LevelCheck, AGoodLevelPasses) {
    const LevelReport report = CheckLevel(GoodLevel(), LevelLimits());
    EXPECT_TRUE(report.ok()) << ReportToJson(report).dump(1);
    EXPECT_EQ(report.noteCount, 12u);
    EXPECT_EQ(report.platformCount, 7u);
}

// A change to make to a fresh good level, with the index of the note and the name of the rule that
// must then be reported.
struct Breach {
    const char* what;
    std::function<void(std::vector<NoteData>&)> change;
    std::size_t note;
    const char* rule;
};

TEST(LevelCheck, EachBrokenLimitIsNamedAtItsNote) {
    // Worked numbers for the less obvious cases: note 11 at 9.4 s makes a jump of 1.6 s. The slope
    // jump from 7.2 to 8.4 s lasts 1.2 s, and note 11 moves along to keep a normal gap. Steering
    // to 2.25 has 0.7 s, which covers 2.1 units at 3 units a second. A twist rate of 0.05 over
    // 15.2 units gives 0.76 circles, so no whole turn, while 0.2 gives three turns in 1.52 s.
    const std::vector<Breach> cases = {
        {"a number that is not finite", [](auto& n) { n[5].yChar = std::nanf(""); }, 5, "number"},
        {"a note before the song", [](auto& n) { n[0].time = -0.5f; }, 0, "time-order"},
        {"a note before the one before it", [](auto& n) { n[6].time = 3.0f; }, 6, "time-order"},
        {"two notes too close", [](auto& n) { n[2].time = 2.1f; }, 2, "note-spacing"},
        {"a jump too short", [](auto& n) { n[6].time = 3.8f; }, 6, "jump-too-short"},
        {"a jump too long to stay in view", [](auto& n) { n[11].time = 9.4f; }, 11, "jump-too-high"},
        {"a slope-to-slope jump under the stronger gravity", [](auto& n) { n[10].time = 8.4f; n[11].time = 9.0f; },
         10, "jump-too-high"},
        {"too far to steer", [](auto& n) { n[11].xPlatform = n[11].xMin = n[11].xMax = 2.25f; }, 11, "steer"},
        {"a moving platform's sweep out of reach", [](auto& n) { n[6].xMin = -0.75f; n[6].xMax = 0.75f; n[6].xSpeed = 1.0f; },
         6, "steer"},
        {"off the track", [](auto& n) { n[0].xPlatform = 2.5f; }, 0, "track-bounds"},
        {"a moving platform sweeping off the track", [](auto& n) { n[6].xMax = 2.25f; n[6].xMin = 1.0f; }, 6,
         "track-bounds"},
        {"a moving platform too fast to land on", [](auto& n) { n[6].xSpeed = -1.5f; }, 6, "moving"},
        {"a moving platform sweeping too wide", [](auto& n) { n[6].xMin = -1.0f; n[6].xMax = 1.0f; n[6].xSpeed = 0.1f; },
         6, "moving"},
        {"bounds the wrong way round", [](auto& n) { std::swap(n[6].xMin, n[6].xMax); }, 6, "moving"},
        {"a note beside its platform", [](auto& n) { n[2].xPlatform = 2.25f; }, 2, "note-offset"},
        {"a wall on the line", [](auto& n) { n[3].xPlatform = 0.5f; }, 3, "wall"},
        {"a wall right after the landing", [](auto& n) { std::swap(n[2].noteTemplateName, n[3].noteTemplateName);
                                                         // After the swap the wall is on note 2, only 0.25 s
                                                         // after the landing. It gets a kill zone and a place
                                                         // beside the line, so the timing is what remains
                                                         // wrong.
                                                         n[2].beforeWallDuration = 0.05f; n[2].xPlatform = 0; },
         2, "wall"},
        {"a wall right before the take-off", [](auto& n) { n[5].time = 3.1f; n[4].time = 2.9f; }, 3, "wall"},
        {"a wall on a twist", [](auto& n) { n[8].noteTemplateName = names::kMusicNoteWithWall; n[8].beforeWallDuration = 0.05f; },
         8, "wall"},
        {"a wall that kills nothing", [](auto& n) { n[3].beforeWallDuration = 0.0f; }, 3, "zones"},
        {"an approach zone reaching back past the take-off", [](auto& n) { n[6].beforeLandingDuration = 0.3f; }, 6,
         "zones"},
        {"a twist with no whole turn", [](auto& n) { n[7].twistedCirclesPerZ = 0.05f; }, 7, "twist"},
        {"a twist spinning too fast", [](auto& n) { n[7].twistedCirclesPerZ = 0.2f; }, 7, "twist"},
        {"a template that does not match the surface", [](auto& n) { n[7].platformType = PlatformType::Bot; }, 7,
         "platform-type"},
        {"a platform template the track does not ship", [](auto& n) { n[4].platformTemplateName = "Platform"; }, 4,
         "names"},
        {"a clip the runner does not ship", [](auto& n) { n[9].animLanding = "landing"; }, 9, "names"},
        {"a clip far too fast", [](auto& n) { n[9].animJumpOffSpeed = 3.0f; }, 9, "anim-speed"},
        {"a platform high above the track", [](auto& n) { n[9].yPlatform = 2.0f; }, 9, "height"},
        {"a linked run lifting the runner out of the platform", [](auto& n) { n[3].yChar = 1.0f; }, 3, "height"},
    };
    for (const Breach& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new copy, so changes do not add up.
        std::vector<NoteData> notes = GoodLevel();
        c.change(notes);
        const LevelReport report = CheckLevel(notes, LevelLimits());
        // Looks for the expected break among all that are reported, because one change may break
        // further limits as well. An empty message does not count.
        const bool found = std::any_of(report.breaks.begin(), report.breaks.end(), [&](const LimitBreak& b) {
            return b.note == c.note && b.rule == c.rule && !b.message.empty();
        });
        EXPECT_TRUE(found) << ReportToJson(report).dump(1);
    }
}

TEST(LevelCheck, AnEmptyLevelIsBroken) {
    // With no notes, the missing notes must be the single complaint.
    const LevelReport report = CheckLevel({}, LevelLimits());
    ASSERT_EQ(report.breaks.size(), 1u);
    EXPECT_EQ(report.breaks[0].rule, "empty");
}

TEST(LevelCheck, TheReportListsBreaksInNoteOrder) {
    // The later note is damaged first, so the order of the report has to come from the note index.
    // Exactly two breaks are expected, so each change must break one limit and no more.
    std::vector<NoteData> notes = GoodLevel();
    // The bounds move along with the platform so that it still counts as one that holds still.
    notes[11].xPlatform = notes[11].xMin = notes[11].xMax = 2.25f;
    notes[0].animDie = "Dead";
    const auto json = ReportToJson(CheckLevel(notes, LevelLimits()));
    EXPECT_EQ(json["ok"], false);
    EXPECT_EQ(json["noteCount"], 12);
    ASSERT_EQ(json["breaks"].size(), 2u);
    EXPECT_EQ(json["breaks"][0]["note"], 0);
    EXPECT_EQ(json["breaks"][0]["rule"], "names");
    EXPECT_EQ(json["breaks"][1]["note"], 11);
    EXPECT_EQ(json["breaks"][1]["rule"], "steer");
}

}  // namespace
}  // namespace rr::level

/*
 * Checks a level against LevelLimits and collects what it breaks instead of stopping at the first
 * fault. The notes are split into platform spans, then tested in two passes: first each note by
 * itself, then each platform and the jump that leads to it. The second pass runs only if the first
 * found the numbers finite and the times in order, since spans and gaps are worked out from them.
 * Breaks are finally sorted by note, so the two passes read as one list.
 */
#include "tools/level/LevelCheck.h"

#include "game/gameplay/MapElementNames.h"
#include "tools/level/PlatformKind.h"
#include "tools/level/PlatformSpans.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace rr::level {
namespace {

namespace names = MapElementNames;
// Slack for float rounding: limits are widened by it, so a value computed to lie exactly on a
// limit is not reported.
constexpr float kTol = LevelLimits::kTolerance;

template <std::size_t N>
bool OneOf(const std::string& name, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Sideways room a platform takes while the runner may meet it: a moving one sweeps its bounds and
// overshoots each by one frame's step; any other stands at its x.
struct Extent {
    float lo = 0.0f;
    float hi = 0.0f;
};

// Made for one check: it only refers to the notes and limits, which must outlive it, and Run moves
// the report out, so a second Run would start from a moved-from report.
class Checker {
public:
    Checker(std::span<const NoteData> notes, const LevelLimits& limits)
        : notes_(notes), limits_(limits), spans_(SplitIntoPlatforms(notes)) {}

    LevelReport Run() {
        report_.noteCount = notes_.size();
        report_.platformCount = spans_.size();
        if (notes_.empty()) {
            Break(0, "empty", "a level needs at least one note");
            return std::move(report_);
        }
        for (std::size_t i = 0; i < notes_.size(); ++i) CheckNote(i);
        if (!ordered_) return Sorted();  // platforms of unordered or non-finite times mean nothing
        // Jump p leads from platform p - 1 to platform p, so the first platform has none: three
        // platforms give two jumps.
        for (std::size_t p = 0; p < spans_.size(); ++p) {
            CheckPlatform(p);
            if (p > 0) CheckJump(p);
        }
        return Sorted();
    }

private:
    // Records the break and lets the check go on, so one note may collect several. The format
    // string is checked against its arguments at compile time.
    template <typename... Args>
    void Break(std::size_t note, const char* rule, fmt::format_string<Args...> format, Args&&... args) {
        report_.breaks.push_back({note, rule, fmt::format(format, std::forward<Args>(args)...)});
    }

    // Platform and jump breaks are appended after those of all notes, so a "steer" on note 2 may
    // follow a "names" on note 5. Sorting by note puts it first; the stable sort keeps the order
    // of testing within a note.
    LevelReport Sorted() {
        std::stable_sort(report_.breaks.begin(), report_.breaks.end(),
                         [](const LimitBreak& a, const LimitBreak& b) { return a.note < b.note; });
        return std::move(report_);
    }

    // A lone platform is both the first and the last, so it never moves and cannot carry a wall.
    bool IsFirst(std::size_t p) const { return p == 0; }
    bool IsLast(std::size_t p) const { return p + 1 == spans_.size(); }
    // A moving template moves only when it is neither the first nor the last platform.
    bool Moves(std::size_t p) const {
        return !IsFirst(p) && !IsLast(p) && notes_[spans_[p].first].platformTemplateName == names::kMovingPlatform;
    }
    // With xMin -2, xMax 2, speed 3 and a frame of 0.1 s, the overshoot is 0.3 and the extent -2.3
    // to 2.3. xPlatform is taken in as well, because the platform may start outside its bounds.
    Extent ExtentOf(std::size_t p) const {
        const NoteData& n = notes_[spans_[p].first];
        if (!Moves(p)) return {n.xPlatform, n.xPlatform};
        const float overshoot = std::abs(n.xSpeed) * limits_.maxFrameTime;
        return {std::min(n.xPlatform, n.xMin - overshoot), std::max(n.xPlatform, n.xMax + overshoot)};
    }

    void CheckNote(std::size_t i) {
        const NoteData& n = notes_[i];
        // A new float in NoteData that the rules use belongs in this table. Comparisons with NaN
        // are false, so an unlisted NaN would slip through the limit tests below without a break.
        const std::array<std::pair<const char*, float>, 18> numbers = {{
            {"time", n.time}, {"xPlatform", n.xPlatform}, {"xSpeed", n.xSpeed}, {"xMin", n.xMin}, {"xMax", n.xMax},
            {"yPlatform", n.yPlatform}, {"yChar", n.yChar}, {"twistedCirclesPerZ", n.twistedCirclesPerZ},
            {"beforeNoteDuration", n.beforeNoteDuration}, {"beforeWallDuration", n.beforeWallDuration},
            {"beforeLandingDuration", n.beforeLandingDuration}, {"animLandingSpeed", n.animLandingSpeed},
            {"animRunningStartSpeed", n.animRunningStartSpeed}, {"animRunningLoopSpeed", n.animRunningLoopSpeed},
            {"animRunningEndSpeed", n.animRunningEndSpeed}, {"animJumpOffSpeed", n.animJumpOffSpeed},
            {"animInTheAirBeginSpeed", n.animInTheAirBeginSpeed}, {"animInTheAirLoopSpeed", n.animInTheAirLoopSpeed},
        }};
        bool finite = std::isfinite(n.animDieSpeed);
        for (const auto& [name, value] : numbers) finite = finite && std::isfinite(value);
        if (!finite) {
            // The other rules are skipped for this note, as their results would mean nothing.
            // Clearing ordered_ also cancels the platform pass for the whole level, while the
            // remaining notes still get their own checks.
            Break(i, "number", "every number of a note must be finite");
            ordered_ = false;
            return;
        }
        // Leaves ordered_ alone: a negative time can still be in order, so platforms and jumps can
        // be judged.
        if (n.time < 0.0f) Break(i, "time-order", "time {} s is before the song starts", n.time);
        if (i > 0) {
            const float spacing = n.time - notes_[i - 1].time;
            // Only a step backwards counts as out of order, and it is not reported as bad spacing
            // too. Two notes at the same time have spacing 0 and go on to the spacing test.
            if (spacing < 0.0f) {
                Break(i, "time-order", "time {} s is before the previous note's {} s", n.time, notes_[i - 1].time);
                ordered_ = false;
            } else if (spacing < limits_.minNoteSpacing - kTol)
                Break(i, "note-spacing", "{} s after the previous note, under the {} s two notes need", spacing,
                      limits_.minNoteSpacing);
        }
        // Judges where the note stands; the full sweep of a moving platform is tested in
        // CheckMoving.
        if (std::abs(n.xPlatform) > limits_.trackHalfWidth + kTol)
            Break(i, "track-bounds", "x {} is off the track (±{})", n.xPlatform, limits_.trackHalfWidth);
        CheckNames(i);
        CheckZones(i);
        if (std::abs(n.yPlatform) > limits_.maxPlatformHeight + kTol)
            Break(i, "height", "yPlatform {} is more than {} from the track's height", n.yPlatform,
                  limits_.maxPlatformHeight);
        // The runner rises to yChar only on a note inside a linked run.
        const bool rises = n.linkWithTheNext && i > 0 && notes_[i - 1].linkWithTheNext;
        const float rise = n.yChar - n.yPlatform;
        if (rises && (rise < -kTol || rise > limits_.maxCharRise + kTol))
            Break(i, "height", "yChar is {} above the platform; a linked run may lift the runner 0 to {}", rise,
                  limits_.maxCharRise);
    }

    void CheckNames(std::size_t i) {
        const NoteData& n = notes_[i];
        if (!OneOf(n.platformTemplateName, names::kPlatformTemplates))
            Break(i, "names", "platform template \"{}\" is not one the track ships", n.platformTemplateName);
        if (!OneOf(n.noteTemplateName, names::kNoteTemplates))
            Break(i, "names", "note template \"{}\" is not one the track ships", n.noteTemplateName);
        const std::array<std::pair<const std::string*, float>, 8> clips = {{
            {&n.animLanding, n.animLandingSpeed}, {&n.animRunningStart, n.animRunningStartSpeed},
            {&n.animRunningLoop, n.animRunningLoopSpeed}, {&n.animRunningEnd, n.animRunningEndSpeed},
            {&n.animJumpOff, n.animJumpOffSpeed}, {&n.animInTheAirBegin, n.animInTheAirBeginSpeed},
            {&n.animInTheAirLoop, n.animInTheAirLoopSpeed}, {&n.animDie, n.animDieSpeed},
        }};
        // The speed is tested even where the name is empty, so a note without a clip still needs a
        // speed within the limits.
        for (const auto& [clip, speed] : clips) {
            // An empty name is no clip: the runner skips it.
            if (!clip->empty() && !OneOf(*clip, names::kNoteClips))
                Break(i, "names", "clip \"{}\" is not one the runner ships", *clip);
            if (speed < limits_.minAnimSpeed - kTol || speed > limits_.maxAnimSpeed + kTol)
                Break(i, "anim-speed", "clip \"{}\" at speed {}, outside {} to {}", *clip, speed, limits_.minAnimSpeed,
                      limits_.maxAnimSpeed);
        }
    }

    void CheckZones(std::size_t i) {
        const NoteData& n = notes_[i];
        // The approach zone must begin after the previous take-off, even after the shortest jump.
        const float maxLanding = limits_.minJumpGap - limits_.shortPadding - limits_.physicsStep;
        // If the shortest jump were 0.5 s, the padding 0.1 s and the physics step 0.02 s, the zone
        // could be at most 0.38 s long.
        if (n.beforeLandingDuration < 0.0f || n.beforeLandingDuration > maxLanding + kTol)
            Break(i, "zones", "beforeLandingDuration {} s is outside 0 to {} s", n.beforeLandingDuration, maxLanding);
        if (n.beforeNoteDuration < 0.0f || n.beforeNoteDuration > limits_.minNoteSpacing + kTol)
            Break(i, "zones", "beforeNoteDuration {} s is outside 0 to {} s", n.beforeNoteDuration,
                  limits_.minNoteSpacing);
        // Applies to wall notes alone. Zero is refused here, though the two zones above allow it.
        if (n.noteTemplateName == names::kMusicNoteWithWall &&
            (n.beforeWallDuration <= 0.0f || n.beforeWallDuration > limits_.wallLeadTime + kTol))
            Break(i, "zones", "beforeWallDuration {} s is outside 0 to {} s: the wall would be harmless or kill early",
                  n.beforeWallDuration, limits_.wallLeadTime);
    }

    // The first note of a span speaks for the platform: its template, surface type, twist and
    // centre line are the ones used. Breaks of the platform as a whole are therefore reported on
    // that note.
    void CheckPlatform(std::size_t p) {
        const PlatformSpan& span = spans_[p];
        const NoteData& first = notes_[span.first];
        const auto kind = KindOfTemplate(first.platformTemplateName);
        // Without a known kind there is no surface type to compare with, so the test is skipped;
        // template names are judged in CheckNames.
        if (kind && SurfaceType(*kind) != first.platformType)
            Break(span.first, "platform-type", "template \"{}\" needs surface type {}, not {}",
                  first.platformTemplateName, static_cast<int>(SurfaceType(*kind)), static_cast<int>(first.platformType));
        const bool twisted = first.platformType == PlatformType::Twist;
        // Turns are counted over the platform's own time, from its first note to its last, so
        // moving either note can break a twist that was whole.
        if (twisted && !limits_.TwistTurnsOk(first.twistedCirclesPerZ, first.time, notes_[span.last].time))
            Break(span.first, "twist",
                  "twistedCirclesPerZ {} gives no whole turn or turns faster than one per {} s",
                  first.twistedCirclesPerZ, limits_.minTwistSecondsPerTurn);
        if (Moves(p)) CheckMoving(p);
        // span.last is the index of the last note itself, not one past it, hence the <=.
        for (std::size_t i = span.first; i <= span.last; ++i) {
            const NoteData& n = notes_[i];
            // The last platform lines every note up with its first; a twist puts them on its path.
            if (!twisted && !IsLast(p) && std::abs(n.xPlatform - first.xPlatform) > limits_.maxNoteOffset + kTol)
                Break(i, "note-offset", "x {} is {} beside its platform's centre line (at most {})", n.xPlatform,
                      std::abs(n.xPlatform - first.xPlatform), limits_.maxNoteOffset);
            if (n.noteTemplateName == names::kMusicNoteWithWall) CheckWall(p, i);
        }
    }

    // Called only for platforms that Moves accepts; a moving template on the first or last
    // platform stands still, and its bounds and speed are not judged.
    void CheckMoving(std::size_t p) {
        const std::size_t i = spans_[p].first;
        const NoteData& n = notes_[i];
        // Needs its own test: swapped bounds give a negative width, which the sweep limit below
        // would let through.
        if (n.xMin > n.xMax) Break(i, "moving", "xMin {} is above xMax {}", n.xMin, n.xMax);
        if (std::abs(n.xSpeed) > limits_.maxMovingSpeed + kTol)
            Break(i, "moving", "moves at {} units/s, faster than the {} a runner can land on", std::abs(n.xSpeed),
                  limits_.maxMovingSpeed);
        // The limit is half a sweep, so it is doubled: with a half range of 2, bounds of -1 and 3
        // are 4 apart and just fit.
        if (n.xMax - n.xMin > 2.0f * limits_.maxMovingHalfRange + kTol)
            Break(i, "moving", "sweeps {} units, more than {}", n.xMax - n.xMin, 2.0f * limits_.maxMovingHalfRange);
        const Extent extent = ExtentOf(p);
        // The extent includes the overshoot, so a platform whose bound lies right on the track's
        // edge breaks this once its speed carries it further than the tolerance.
        if (extent.lo < -limits_.trackHalfWidth - kTol || extent.hi > limits_.trackHalfWidth + kTol)
            Break(i, "track-bounds", "moves from {} to {}, off the track (±{})", extent.lo, extent.hi,
                  limits_.trackHalfWidth);
    }

    void CheckWall(std::size_t p, std::size_t i) {
        const PlatformSpan& span = spans_[p];
        const NoteData& first = notes_[span.first];
        const NoteData& wall = notes_[i];
        const auto kind = KindOfTemplate(first.platformTemplateName);
        // An empty kind differs from both Flat and Rounded, so an unknown template is refused as
        // well. The time and clearance rules are then skipped, since the wall may not stand there
        // at all.
        if (IsFirst(p) || IsLast(p) || (kind != PlatformKind::Flat && kind != PlatformKind::Rounded)) {
            Break(i, "wall", "a wall stands only on a flat or rounded platform that is neither the first nor the last");
            return;
        }
        // The platform's first note is the landing. With the landing at 10 s and a wall at 10.3 s,
        // the runner has 0.3 s. A wall on the landing note itself breaks the rule whatever the
        // limit's value.
        if (wall.time - first.time < limits_.wallLeadTime - kTol || i == span.first)
            Break(i, "wall", "a wall {} s after the landing leaves no time to reach the centre line ({} s needed)",
                  wall.time - first.time, limits_.wallLeadTime);
        if (notes_[span.last].time - wall.time < limits_.wallLeadTime - kTol || i == span.last)
            Break(i, "wall", "a wall {} s before the take-off, under {} s", notes_[span.last].time - wall.time,
                  limits_.wallLeadTime);
        // This is the lower bound of the offset; maxNoteOffset in CheckPlatform sets the upper
        // one. A wall must lie between the two, so changing either limit narrows or widens that
        // band.
        const float offset = std::abs(wall.xPlatform - first.xPlatform);
        if (offset < limits_.wallClearance - kTol)
            Break(i, "wall", "a wall {} beside the centre line cannot be passed ({} needed)", offset,
                  limits_.wallClearance);
    }

    // Needs p of at least 1. The gap runs from the previous platform's last note to this one's
    // first, while heights come from the first note of each platform. Breaks are put on the
    // landing note.
    void CheckJump(std::size_t p) {
        const NoteData& from = notes_[spans_[p - 1].last];
        const NoteData& takeOffPlatform = notes_[spans_[p - 1].first];
        const NoteData& to = notes_[spans_[p].first];
        const float gap = to.time - from.time;
        const std::size_t i = spans_[p].first;
        // Ends the check here: a jump this short is reported once, without height or steering
        // breaks on top.
        if (gap < limits_.minJumpGap - kTol) {
            Break(i, "jump-too-short", "a jump of {} s from note {}, under the {} s a jump needs; link the notes",
                  gap, spans_[p - 1].last, limits_.minJumpGap);
            return;
        }
        // The biased gravity applies only when both the platform left and the one landed on are
        // slopes; a slope on one side alone uses the normal value.
        const bool slopes = IsSlope(takeOffPlatform.platformType) && IsSlope(to.platformType);
        const float g = slopes ? limits_.biasedGravity : limits_.gravity;
        if (!limits_.JumpLowEnough(takeOffPlatform.yPlatform, to.yPlatform, gap, g))
            Break(i, "jump-too-high", "a jump of {} s rises {} units, above {}; link the notes", gap,
                  limits_.JumpApex(takeOffPlatform.yPlatform, to.yPlatform, gap, g), limits_.maxJumpHeight);
        const Extent a = ExtentOf(p - 1);
        const Extent b = ExtentOf(p);
        // The farthest apart the two platforms can be at any moment of their sweeps. For -1 to 1
        // and 2 to 4 it is max(4 + 1, 1 - 2) = 5; for two still platforms it is their plain
        // distance.
        const float worst = std::max(b.hi - a.lo, a.hi - b.lo);
        if (!limits_.CanSteer(worst, gap))
            Break(i, "steer", "{} units sideways in {} s; the runner steers {} in that time", worst, gap,
                  limits_.MaxSteerSpeed() * gap);
    }

    std::span<const NoteData> notes_;
    // A reference, not a copy: a temporary passed to CheckLevel lives long enough, because the
    // Checker is gone before that call returns.
    const LevelLimits& limits_;
    std::vector<PlatformSpan> spans_;
    LevelReport report_;
    bool ordered_ = true;  ///< every number finite and the times in order
};

}  // namespace

LevelReport CheckLevel(std::span<const NoteData> notes, const LevelLimits& limits) {
    return Checker(notes, limits).Run();
}

// "note" is the index from 0 in the level, the same number the jump messages use.
nlohmann::ordered_json ReportToJson(const LevelReport& report) {
    nlohmann::ordered_json breaks = nlohmann::ordered_json::array();
    for (const LimitBreak& b : report.breaks)
        breaks.push_back({{"note", b.note}, {"rule", b.rule}, {"message", b.message}});
    return {{"ok", report.ok()},
            {"noteCount", report.noteCount},
            {"platformCount", report.platformCount},
            {"breaks", std::move(breaks)}};
}

}  // namespace rr::level

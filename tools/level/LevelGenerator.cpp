#include "tools/level/LevelGenerator.h"

#include "game/gameplay/MapElementNames.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelStyle.h"
#include "tools/level/PlatformKind.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace rr::level {
namespace {

namespace names = MapElementNames;

// One platform while the level is planned: the beats it covers and what it became.
struct Plan {
    std::size_t first = 0;
    std::size_t last = 0;
    int lane = 0;
    PlatformKind kind = PlatformKind::Flat;
    float xMin = 0.0f;
    float xMax = 0.0f;
    float xSpeed = 0.0f;
    float circlesPerZ = 0.0f;
};

class Builder {
public:
    Builder(std::vector<ChartBeat> beats, const LevelStyle& style, const LevelLimits& limits, std::uint64_t seed,
            LevelStats& stats)
        : beats_(std::move(beats)), style_(style), limits_(limits), random_(seed), stats_(stats) {
        // Lanes share the track's width when the spacing would put the outer ones off it.
        const int gaps = std::max(style_.laneCount - 1, 1);
        spacing_ = std::min(limits_.laneSpacing, 2.0f * limits_.trackHalfWidth / static_cast<float>(gaps));
    }

    std::vector<NoteData> Build() {
        ThinDenseRuns();
        Link();
        PlacePlatforms();
        for (std::size_t p = 0; p < plans_.size(); ++p) ChooseKind(p);
        PlaceNotes();
        PlaceWalls();
        return Emit();
    }

private:
    float LaneX(int lane) const {
        return (static_cast<float>(lane) - static_cast<float>(style_.laneCount - 1) * 0.5f) * spacing_;
    }
    float Time(std::size_t beat) const { return beats_[beat].time; }
    // Where the runner may meet a platform sideways: a moving one anywhere on its sweep, which
    // overshoots each bound by one frame's step.
    struct Extent {
        float lo = 0.0f;
        float hi = 0.0f;
    };
    Extent ExtentOf(const Plan& plan) const {
        const float x = LaneX(plan.lane);
        if (plan.kind != PlatformKind::Moving) return {x, x};
        const float overshoot = std::abs(plan.xSpeed) * limits_.maxFrameTime;
        return {std::min(x, plan.xMin - overshoot), std::max(x, plan.xMax + overshoot)};
    }
    float GapBefore(std::size_t p) const { return Time(plans_[p].first) - Time(plans_[p - 1].last); }
    float GapAfter(std::size_t p) const { return Time(plans_[p + 1].first) - Time(plans_[p].last); }
    bool IsEdge(std::size_t p) const { return p == 0 || p + 1 == plans_.size(); }
    double Chance() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }
    // A step from `lane` toward `target`.
    static int Toward(int lane, int target) { return lane + (target > lane) - (target < lane); }

    // Beats closer than the shortest jump, and a hold with the beat after it, share a platform; a
    // dense passage (eighth notes at a brisk tempo, short holds among them) would become one
    // endless platform. Once a run has lasted maxRunSeconds, the taps after it are left out until
    // the next beat is a jump away; a beat that must end a hold's platform stays, as a tap.
    void ThinDenseRuns() {
        std::vector<ChartBeat> kept;
        kept.reserve(beats_.size());
        float runStart = 0.0f;
        for (const ChartBeat& beat : beats_) {
            const bool joins = !kept.empty() && (kept.back().held || beat.time - kept.back().time < limits_.minJumpGap);
            if (!joins) runStart = beat.time;
            if (!joins || beat.time - runStart <= style_.maxRunSeconds + LevelLimits::kTolerance) {
                kept.push_back(beat);
            } else if (!kept.back().held) {
                ++stats_.dropped;
            } else {
                ChartBeat tap = beat;
                tap.held = false;
                tap.end = tap.time;
                kept.push_back(tap);
            }
        }
        beats_ = std::move(kept);
    }

    // A note links on to the next when it is held, or when the gap cannot be a jump.
    void Link() {
        links_.assign(beats_.size(), false);
        for (std::size_t i = 0; i + 1 < beats_.size(); ++i) {
            const float gap = Time(i + 1) - Time(i);
            links_[i] = beats_[i].held || gap < limits_.minJumpGap ||
                        !limits_.JumpLowEnough(0.0f, 0.0f, gap, limits_.gravity);
        }
        for (std::size_t i = 0; i < beats_.size();) {
            Plan plan{i, i};
            while (links_[plan.last]) ++plan.last;
            plans_.push_back(plan);
            i = plan.last + 1;
        }
    }

    // Each platform on its first note's lane, brought closer to the one before where the runner
    // could not steer that far during the jump.
    void PlacePlatforms() {
        for (std::size_t p = 0; p < plans_.size(); ++p) {
            Plan& plan = plans_[p];
            plan.lane = beats_[plan.first].lane;
            if (p == 0) continue;
            const int from = plans_[p - 1].lane;
            const float gap = GapBefore(p);
            const int wanted = plan.lane;
            while (!limits_.CanSteer(LaneX(plan.lane) - LaneX(from), gap)) plan.lane = Toward(plan.lane, from);
            if (plan.lane != wanted) ++stats_.laneMovesClamped;
        }
    }

    void ChooseKind(std::size_t p) {
        Plan& plan = plans_[p];
        if (IsEdge(p)) return;  // the start and the finish stay flat and still
        const bool held = std::any_of(beats_.begin() + static_cast<std::ptrdiff_t>(plan.first),
                                      beats_.begin() + static_cast<std::ptrdiff_t>(plan.last) + 1,
                                      [](const ChartBeat& b) { return b.held; });
        if (held && TryTwist(plan)) return;
        if (plan.first == plan.last) {
            if (TryMoving(p)) return;
            if (TrySlope(p)) return;
        }
        plan.kind = Chance() < style_.roundedChance ? PlatformKind::Rounded : PlatformKind::Flat;
    }

    // A held note spins the runner once per twistSecondsPerTurn.
    bool TryTwist(Plan& plan) {
        if (Chance() >= style_.twistChance) return false;
        const float first = Time(plan.first), last = Time(plan.last);
        const float length = limits_.PlatformLength(first, last);
        const float turns = std::floor(length / limits_.lengthFactor / style_.twistSecondsPerTurn);
        if (turns < 1.0f) return false;
        // Half a turn over, so the platform's rounding down of turns × length still gives `turns`.
        const float circlesPerZ = (turns + 0.5f) / length;
        if (!limits_.TwistTurnsOk(circlesPerZ, first, last)) return false;
        plan.kind = PlatformKind::Twisted;
        plan.circlesPerZ = circlesPerZ;
        return true;
    }

    // A single note between two long gaps sweeps around its lane, as wide as the runner can still
    // reach from the platform before and reach the next one from.
    bool TryMoving(std::size_t p) {
        if (GapBefore(p) < style_.movingMinGap || GapAfter(p) < style_.movingMinGap) return false;
        if (Chance() >= style_.movingChance) return false;
        Plan& plan = plans_[p];
        const float speed = style_.movingMinSpeed +
                            static_cast<float>(Chance()) * (limits_.maxMovingSpeed - style_.movingMinSpeed);
        const float overshoot = speed * limits_.maxFrameTime;
        const float edge = LaneX(style_.laneCount - 1) - overshoot;
        const float x = LaneX(plan.lane);
        const Extent before = ExtentOf(plans_[p - 1]);
        const float next = LaneX(plans_[p + 1].lane);  // still: its kind comes later and checks against this one
        for (float half = limits_.maxMovingHalfRange; half >= style_.movingMinHalfRange; half -= 0.05f) {
            Plan moving = plan;
            moving.kind = PlatformKind::Moving;
            moving.xMin = std::max(x - half, -edge);
            moving.xMax = std::min(x + half, edge);
            moving.xSpeed = speed;
            if (moving.xMax - moving.xMin < 2.0f * style_.movingMinHalfRange) break;
            const Extent sweep = ExtentOf(moving);
            if (!limits_.CanSteer(std::max(sweep.hi - before.lo, before.hi - sweep.lo), GapBefore(p))) continue;
            if (!limits_.CanSteer(std::max(next - sweep.lo, sweep.hi - next), GapAfter(p))) continue;
            moving.xSpeed = Chance() < 0.5 ? -speed : speed;
            plan = moving;
            return true;
        }
        return false;
    }

    // A single note before a lane change tilts toward the next lane. Two slopes in a row jump
    // under the stronger gravity, so only where that jump stays low enough.
    bool TrySlope(std::size_t p) {
        const int next = plans_[p + 1].lane;
        Plan& plan = plans_[p];
        if (next == plan.lane || Chance() >= style_.slopeChance) return false;
        const PlatformKind& before = plans_[p - 1].kind;
        const bool afterSlope = before == PlatformKind::SlopeLeft || before == PlatformKind::SlopeRight;
        if (afterSlope && !limits_.JumpLowEnough(0.0f, 0.0f, GapBefore(p), limits_.biasedGravity)) return false;
        plan.kind = next < plan.lane ? PlatformKind::SlopeLeft : PlatformKind::SlopeRight;
        return true;
    }

    // Notes of a linked run keep their lanes within maxNoteOffset of the platform's line; on a
    // twist and on the last platform they all stand on the line.
    void PlaceNotes() {
        lanes_.assign(beats_.size(), 0);
        for (std::size_t p = 0; p < plans_.size(); ++p) {
            const Plan& plan = plans_[p];
            const bool onLine = plan.kind == PlatformKind::Twisted || p + 1 == plans_.size();
            for (std::size_t i = plan.first; i <= plan.last; ++i) {
                int lane = i == plan.first || onLine ? plan.lane : beats_[i].lane;
                const int wanted = lane;
                while (std::abs(LaneX(lane) - LaneX(plan.lane)) > limits_.maxNoteOffset + LevelLimits::kTolerance)
                    lane = Toward(lane, plan.lane);
                if (lane != wanted && !onLine) ++stats_.notesPulledIn;
                lanes_[i] = lane;
            }
        }
    }

    // At most one wall per long run, well inside it and beside its line, on the side away from
    // where the runner comes from; neighbouring notes on that side move to the line, so catching
    // one never leads into the wall.
    void PlaceWalls() {
        walls_.assign(beats_.size(), false);
        float lastWall = -std::numeric_limits<float>::infinity();
        for (std::size_t p = 1; p + 1 < plans_.size(); ++p) {
            const Plan& plan = plans_[p];
            if (plan.kind != PlatformKind::Flat && plan.kind != PlatformKind::Rounded) continue;
            std::vector<std::size_t> candidates;
            for (std::size_t i = plan.first + 1; i < plan.last; ++i)
                if (Time(i) - Time(plan.first) >= limits_.wallLeadTime &&
                    Time(plan.last) - Time(i) >= limits_.wallLeadTime && Time(i) - lastWall >= style_.minWallSpacing)
                    candidates.push_back(i);
            if (candidates.empty() || Chance() >= style_.wallChance) continue;
            const std::size_t wall = candidates[static_cast<std::size_t>(Chance() * static_cast<double>(candidates.size()))];
            const int from = plans_[p - 1].lane;
            int side = plan.lane > from ? 1 : plan.lane < from ? -1 : (Chance() < 0.5 ? -1 : 1);
            std::optional<int> lane = WallLane(plan.lane, side);
            if (!lane) lane = WallLane(plan.lane, side = -side);
            if (!lane) continue;
            lanes_[wall] = *lane;
            walls_[wall] = true;
            lastWall = Time(wall);
            ++stats_.walls;
            for (std::size_t i = plan.first; i <= plan.last; ++i)
                if (i != wall && std::abs(Time(i) - Time(wall)) < limits_.wallLeadTime &&
                    (lanes_[i] - plan.lane) * side > 0)
                    lanes_[i] = plan.lane;
        }
    }

    // The nearest lane on `side` of `line` that clears the wall and still stands on the platform.
    std::optional<int> WallLane(int line, int side) const {
        for (int lane = line + side; lane >= 0 && lane < style_.laneCount; lane += side) {
            const float offset = std::abs(LaneX(lane) - LaneX(line));
            if (offset > limits_.maxNoteOffset + LevelLimits::kTolerance) break;
            if (offset >= limits_.wallClearance - LevelLimits::kTolerance) return lane;
        }
        return std::nullopt;
    }

    std::vector<NoteData> Emit() {
        std::vector<NoteData> notes;
        notes.reserve(beats_.size());
        for (std::size_t p = 0; p < plans_.size(); ++p) {
            const Plan& plan = plans_[p];
            ++stats_.platformKinds[std::string(TemplateName(plan.kind))];
            const bool longBefore = p > 0 && GapBefore(p) >= style_.longJumpGap;
            const bool longAfter = p + 1 < plans_.size() && GapAfter(p) >= style_.longJumpGap;
            for (std::size_t i = plan.first; i <= plan.last; ++i) {
                NoteData n;
                n.id = static_cast<std::int32_t>(i);
                n.time = Time(i);
                n.xPlatform = LaneX(lanes_[i]);
                const bool moving = plan.kind == PlatformKind::Moving;
                n.xSpeed = moving ? plan.xSpeed : 0.0f;
                n.xMin = moving ? plan.xMin : n.xPlatform;  // a still platform sweeps nowhere
                n.xMax = moving ? plan.xMax : n.xPlatform;
                n.yPlatform = 0.0f;  // the camera keeps its height: the track stays level
                n.linkWithTheNext = i < plan.last;
                const bool rises = n.linkWithTheNext && i > plan.first;
                n.yChar = n.yPlatform + (rises ? std::min(style_.linkedRise, limits_.maxCharRise) : 0.0f);
                n.platformType = SurfaceType(plan.kind);
                n.platformTemplateName = TemplateName(plan.kind);
                n.noteTemplateName = walls_[i] ? names::kMusicNoteWithWall : names::kMusicNote;
                n.twistedCirclesPerZ = plan.circlesPerZ;
                n.beforeNoteDuration = limits_.beforeNoteDuration;
                n.beforeWallDuration = walls_[i] ? limits_.beforeWallDuration : 0.0f;
                n.beforeLandingDuration = limits_.beforeLandingDuration;
                SetClips(n, i == plan.first && longBefore, i == plan.last && longAfter,
                         plan.kind == PlatformKind::Twisted);
                if (n.linkWithTheNext) ++stats_.links;
                notes.push_back(std::move(n));
            }
        }
        stats_.platforms = plans_.size();
        stats_.notes = notes.size();
        return notes;
    }

    static void SetClips(NoteData& n, bool afterLongJump, bool beforeLongJump, bool twisted) {
        // Authored speed everywhere: the game already scales clips to the track's speed.
        n.animLandingSpeed = n.animRunningStartSpeed = n.animRunningLoopSpeed = n.animRunningEndSpeed = 1.0f;
        n.animJumpOffSpeed = n.animInTheAirBeginSpeed = n.animInTheAirLoopSpeed = n.animDieSpeed = 1.0f;
        n.animLanding = afterLongJump ? names::kAnimLandingRoll : names::kAnimLanding;
        n.animRunningStart = names::kAnimRunningStart;
        n.animRunningLoop = twisted ? names::kAnimWallRun : names::kAnimRunningLoop;  // running round the spiral
        n.animRunningEnd = names::kAnimRunningEnd;
        // Round a spiral the runner keeps to its surface: without start and end clips a linked
        // note there plays its run, not the rise and fall that would lift the runner off it.
        if (twisted) n.animRunningStart = n.animRunningEnd = "";
        n.animJumpOff = beforeLongJump ? names::kAnimJumpOffSpin : names::kAnimJumpOff;
        n.animInTheAirBegin = names::kAnimInTheAirBegin;
        n.animInTheAirLoop = beforeLongJump ? names::kAnimInTheAirFlip : names::kAnimInTheAirLoop;
        n.animDie = names::kAnimDie;
    }

    std::vector<ChartBeat> beats_;
    LevelStyle style_;
    const LevelLimits& limits_;
    std::mt19937_64 random_;  // its sequence is fixed by the standard, so seeds give the same levels everywhere
    LevelStats& stats_;
    float spacing_ = 0.0f;
    std::vector<bool> links_;
    std::vector<Plan> plans_;
    std::vector<int> lanes_;
    std::vector<bool> walls_;
};

}  // namespace

GeneratedLevel GenerateLevel(std::span<const Veltrano::Data::NoteData> chart, const LevelOptions& options) {
    const auto difficulty = Veltrano::Data::ParseDifficulty(options.difficulty);
    if (!difficulty)
        throw LevelGeneratorError("unknown difficulty \"" + options.difficulty +
                                  "\" (SuperEasy, Easy, Normal, Advanced or SuperHard)");
    const LevelStyle style = StyleFor(*difficulty);
    GeneratedLevel level;
    level.stats.chartNotes = chart.size();
    ChartCleanup cleanup;
    std::vector<ChartBeat> beats = PrepareBeats(chart, style.laneCount, options.limits.minNoteSpacing, cleanup);
    level.stats.merged = cleanup.merged;
    level.stats.lanesClamped = cleanup.lanesClamped;
    level.notes = Builder(std::move(beats), style, options.limits, options.seed, level.stats).Build();

    const LevelReport report = CheckLevel(level.notes, options.limits);
    if (!report.ok()) {
        const LimitBreak& first = report.breaks.front();
        throw LevelGeneratorError("the limits leave no level for this chart: note " + std::to_string(first.note) +
                                  " breaks \"" + first.rule + "\": " + first.message);
    }
    return level;
}

nlohmann::ordered_json StatsToJson(const LevelStats& stats) {
    nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
    for (PlatformKind kind : kAllPlatformKinds) {
        const std::string name(TemplateName(kind));
        const auto it = stats.platformKinds.find(name);
        kinds[name] = it == stats.platformKinds.end() ? 0 : it->second;
    }
    return {{"chartNotes", stats.chartNotes},   {"notes", stats.notes},
            {"merged", stats.merged},           {"dropped", stats.dropped},
            {"lanesClamped", stats.lanesClamped},
            {"laneMovesClamped", stats.laneMovesClamped}, {"notesPulledIn", stats.notesPulledIn},
            {"platforms", stats.platforms},     {"links", stats.links},
            {"walls", stats.walls},             {"platformKinds", std::move(kinds)}};
}

}  // namespace rr::level

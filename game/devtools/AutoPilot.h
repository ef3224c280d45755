#pragma once
// AutoPilot: plays a level through the input alone, as a player would: it puts a finger down to
// start and drags it sideways, never lifting it while the level runs (so it never pauses the
// tutorial). It reads the track ahead — the platforms under the track generator and the notes on
// them — to steer the runner onto each platform and through its notes, leaving out the notes that
// stand behind walls, and works out the drag the runner's controller turns into that move.
// Modes:
//   perfect  reaches every note's line just before the runner meets it
//   idle     touches once to start and never steers
//   sloppy   perfect, but aims beside each target by up to `sidewaysError` units and turns toward a
//            new target only `reactionDelay` seconds after it comes up
//   keyboard perfect, but played on keys alone: Space held for the finger, Left / Right held to
//            follow the perfect line (never a touch), at the runner's key speed
// A replay of recorded input is InputReplay (game/devtools/InputRecording.h), not a mode of this class.
// After a revive (a new composer) it lifts the finger for a frame and touches again.
// Does not: press buttons of the screens (the simulation answers the revive and result screens, and
// taps the home screen's button that plays the current song through its input: HomeScreenPass).

#include "engine/core/Object.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <random>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace rr {

class GameplayComposer;
class MusicNote;

enum class AutoPilotMode { Perfect, Idle, Sloppy, Keyboard };

/// "perfect", "idle", "sloppy", "keyboard"; empty for another name.
std::optional<AutoPilotMode> ParseAutoPilotMode(std::string_view name);
const char* ToString(AutoPilotMode mode);

struct AutoPilotSettings {
    AutoPilotMode mode = AutoPilotMode::Perfect;
    float sidewaysError = 0.3f;   ///< sloppy: world units beside the target, at most
    float reactionDelay = 0.12f;  ///< sloppy: seconds before turning toward a new target
    std::uint32_t seed = 1;       ///< sloppy: the errors' random sequence
};

class AutoPilot final : public engine::InputSource {
public:
    explicit AutoPilot(AutoPilotSettings settings = {});

    void Poll(engine::RawInput& raw) override;

    const AutoPilotSettings& settings() const { return settings_; }
    /// Touches made so far (one per level start, one after each revive).
    int touches() const { return touches_; }

private:
    void Steer(GameplayComposer& composer, engine::RawInput& raw);
    /// Puts the finger (or, on keys, Space) down or lifts it.
    void Hold(engine::RawInput& raw, bool down);
    /// Keyboard: holds Left or Right while the runner lags the perfect line by half a frame's move.
    void SteerByKeys(float wantedX, float runnerX, float keySpeed, float dt, engine::RawInput& raw);
    /// The world x the runner should be at now, or nothing when nothing lies ahead.
    std::optional<float> TargetX(GameplayComposer& composer, float runnerX, float& secondsToTarget);

    AutoPilotSettings settings_;
    std::mt19937 random_;
    // The level the finger belongs to. Held by Ref: a rebuilt level's composer may take the old
    // one's address, and only the Ref tells them apart.
    engine::Ref<GameplayComposer> composer_;
    int touches_ = 0;
    bool fingerDown_ = false;
    bool liftedForRevive_ = false;
    glm::vec2 finger_{0.0f};
    // sloppy: the target being aimed at, its error, and when it came up
    const MusicNote* target_ = nullptr;
    float targetError_ = 0.0f;
    double targetSince_ = 0.0;
    std::optional<float> aimedX_;
    // keyboard: where the perfect line has the runner now (followed by key holds)
    std::optional<float> lineX_;

    // The notes as the last full look found them, in the order it met them, with their depth
    // relative to the track. While nothing below the track has moved and the track has only slid,
    // they tell which notes cannot be the nearest (or are surely behind) without working out their
    // world positions; the rest are looked at exactly, so the choice is the same.
    struct SeenNote {
        const MusicNote* note = nullptr;
        float relativeZ = 0.0f;
        float magnitude = 0.0f;  // of the values relativeZ came from, for its rounding
        bool followsTrack = false;
    };
    std::vector<SeenNote> seen_;
    bool seenValid_ = false;
    const engine::Transform* seenTrack_ = nullptr;
    std::uint64_t seenStamp_ = 0;
    std::uint64_t seenHierarchy_ = 0;
    glm::mat3 seenTrackLinear_{1.0f};
};

}  // namespace rr

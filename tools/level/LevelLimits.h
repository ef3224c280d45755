#pragma once
// LevelLimits: what a level may ask of the player, in one place. The generator builds levels inside
// these limits and `level check` tests a level text against them.
//
// Sections: the song's tuning values the limits depend on; steering; track geometry (what the
// platform, note and wall templates must satisfy is stated with each value); timing; zones and
// heights; moving and twisted platforms; animation speeds; the predicates both sides use.
//
// Does not: pick platform kinds or decide musical style (LevelGenerator does).

namespace rr {
struct MapSetting;
}

namespace rr::level {

struct LevelLimits {
    // --- The song's tuning values (the map setting's defaults) --------------------------------
    float lengthFactor = 10.0f;        ///< track units per song second; also the track's speed
    float shortPadding = 0.2f;         ///< seconds added at each end of a platform of one time
    float longPadding = 0.01f;         ///< seconds added at each end of a platform of several times
    float allowErrorTime = 0.15f;      ///< seconds added to a jump's flight time
    float gravity = -9.8f;             ///< units/s², a jump between any platforms
    float biasedGravity = -20.0f;      ///< units/s², a jump from a slope to a slope
    float physicsStep = 0.02f;         ///< seconds of one physics step

    // --- Steering ------------------------------------------------------------------------------
    // The runner moves by swipeSensitive × finger travel × frame time × 100, so at 60 frames a
    // second one world unit of finger travel moves it 1.67 units. The view at the runner's depth
    // shows at least the 3-unit track, so 1.8 units of finger per second is at most 60 % of the
    // screen's width a second: a slow, deliberate drag, not a flick.
    float swipeSensitive = 1.0f;       ///< the game setting's default
    float frameTime = 1.0f / 60.0f;    ///< seconds; the fastest frame the game runs gives the least gain
    float maxFingerSpeed = 1.8f;       ///< finger travel asked of the player, world units per second
    /// Sideways speed asked of the runner, units per second (3 with the defaults).
    float MaxSteerSpeed() const { return swipeSensitive * maxFingerSpeed * frameTime * 100.0f; }

    // --- Track geometry ------------------------------------------------------------------------
    float runnerHalfWidth = 0.3f;      ///< the runner's collider is 0.6 wide
    float wallHalfWidth = 0.3f;        ///< wall templates are no wider than the runner
    /// Units between lanes: the runner's width and a 0.15 margin, so a runner on one lane clears a
    /// wall on the next. Five lanes then span the camera's follow range of ±1.5 exactly.
    float laneSpacing = 0.75f;
    /// No platform, note or moving bound beyond this: seven lanes (the widest chart) at laneSpacing.
    float trackHalfWidth = 2.25f;
    /// A note may stand this far beside its platform's centre line; platform templates are at
    /// least 2 × (maxNoteOffset + wallHalfWidth) = 2.1 wide so such a note or wall stands on them.
    float maxNoteOffset = 0.75f;
    /// A wall stands at least this far beside its platform's centre line, so a runner on the
    /// centre line passes it: runnerHalfWidth + wallHalfWidth and a 0.15 margin.
    float wallClearance = 0.75f;

    // --- Timing --------------------------------------------------------------------------------
    /// Notes closer than this are merged: at the track speed 1.5 units, the depth of a note and its
    /// approach zone; closer notes would be hit in one go and read as one beat.
    float minNoteSpacing = 0.15f;
    /// Shortest jump between platforms: two single-note platforms reach shortPadding past their
    /// notes, so closer ones would overlap (0.4 s); 0.05 s more (2.5 physics steps) lets the
    /// take-off come before the next approach zone. Closer notes share a platform.
    float minJumpGap = 0.45f;
    /// Highest point of a jump above the higher of its two platforms. The camera never rises, so
    /// the runner (2 tall) must stay in view: 3.5 allows gaps up to 1.54 s at plain gravity and
    /// 1.03 s between slopes. Longer gaps share a platform. Even the longest jump comes down to the
    /// surface 0.15 s after the note, inside a single-note platform (it reaches 0.2 s past it), so
    /// the runner lands also where the approach zone is too low to catch it earlier.
    float maxJumpHeight = 3.5f;

    // --- Zones and heights ---------------------------------------------------------------------
    /// Approach zone ahead of a platform: the runner is brought onto it over these seconds; 5
    /// physics steps, so the landing is smoothed (it snaps below 1.5 steps), and short enough that
    /// the zone begins after the previous take-off (shortPadding + this + a step < minJumpGap).
    float beforeLandingDuration = 0.1f;
    /// Zone ahead of a music note that starts the rise along a linked run; under minNoteSpacing so
    /// it never reaches back to the note before.
    float beforeNoteDuration = 0.1f;
    /// Deadly zone in front of a wall: half a unit, more than two physics steps of travel, so it
    /// cannot be stepped over, and short enough that death comes at the wall, not before it.
    float beforeWallDuration = 0.05f;
    /// Platforms stay this close to the height of the others: the camera keeps its height.
    float maxPlatformHeight = 1.0f;
    /// A linked run lifts the runner at most this far (yChar above yPlatform); the platform
    /// volumes reach at least 0.5 above the surface, so its feet stay inside and it stays alive.
    float maxCharRise = 0.4f;

    // --- Walls ---------------------------------------------------------------------------------
    /// A wall stands at least this long after its platform's first note and before its last: a
    /// runner that landed off-centre (up to 1.35 units) needs 0.45 s to reach the centre line.
    float wallLeadTime = 0.5f;

    // --- Moving platforms ----------------------------------------------------------------------
    /// A third of the steering speed: the runner keeps up with it with the finger at rest most of
    /// the time.
    float maxMovingSpeed = 1.0f;
    /// Half the sweep of a moving platform at most: one lane either side.
    float maxMovingHalfRange = 0.75f;
    /// A moving platform overshoots each bound by one frame's step; frames of up to 1/30 s.
    float maxFrameTime = 1.0f / 30.0f;

    // --- Twisted platforms ---------------------------------------------------------------------
    /// One spiral turn takes at least this long, so a twist never spins the view too fast.
    float minTwistSecondsPerTurn = 1.0f;

    // --- Animation speeds ----------------------------------------------------------------------
    float minAnimSpeed = 0.5f;  ///< slower clips drag behind the beat
    float maxAnimSpeed = 2.0f;  ///< faster clips look jerky

    // --- Predicates the generator and the checker share ---------------------------------------
    /// Slack for float rounding in the comparisons below.
    static constexpr float kTolerance = 1e-4f;

    /// Can the runner travel `distance` units sideways in `seconds`?
    bool CanSteer(float distance, float seconds) const;
    /// Highest point of the arc from height `fromY` to `toY` over a gap of `gap` seconds (flight
    /// time gap + allowErrorTime) under `gravityValue`, above the higher of the two heights.
    float JumpApex(float fromY, float toY, float gap, float gravityValue) const;
    /// Does that jump stay below maxJumpHeight?
    bool JumpLowEnough(float fromY, float toY, float gap, float gravityValue) const;
    /// Seconds of padding at each end of a platform from `firstTime` to `lastTime`.
    float Padding(float firstTime, float lastTime) const;
    /// Track length of a platform that is neither the first nor the last of a level, units.
    float PlatformLength(float firstTime, float lastTime) const;
    /// Does a twisted platform from `firstTime` to `lastTime` with `circlesPerZ` make at least one
    /// whole turn, and no turn in under minTwistSecondsPerTurn (also when lengthened as a first
    /// platform, which only adds turns at the same rate)?
    bool TwistTurnsOk(float circlesPerZ, float firstTime, float lastTime) const;

    /// The limits for a song's map setting and a swipe sensitivity; the rest keep their defaults.
    static LevelLimits For(const MapSetting& setting, float swipeSensitive);
};

}  // namespace rr::level

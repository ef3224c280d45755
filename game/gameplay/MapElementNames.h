#pragma once
// The names that tie a level text to the shipped assets: the object templates of platforms and
// music notes (looked up in the object-template database) and the runner's animation clips (looked
// up in the animation database). The level generator writes these names; the track and the runner
// ship templates and clips under them. One list, so the two sides cannot drift apart.

#include <array>
#include <string_view>

namespace rr::MapElementNames {

// Platform templates.
inline constexpr std::string_view kFlatPlatform = "FlatPlatform";
inline constexpr std::string_view kRoundedPlatform = "RoundedPlatform";
inline constexpr std::string_view kTwistedPlatform = "TwistedPlatform";
inline constexpr std::string_view kMovingPlatform = "MovingPlatform";
inline constexpr std::string_view kSlopeLeftPlatform = "SlopeLeftPlatform";
inline constexpr std::string_view kSlopeRightPlatform = "SlopeRightPlatform";

inline constexpr std::array<std::string_view, 6> kPlatformTemplates = {
    kFlatPlatform, kRoundedPlatform, kTwistedPlatform, kMovingPlatform, kSlopeLeftPlatform, kSlopeRightPlatform};

// Music-note templates.
inline constexpr std::string_view kMusicNote = "MusicNote";
inline constexpr std::string_view kMusicNoteWithWall = "MusicNoteWithWall";

inline constexpr std::array<std::string_view, 2> kNoteTemplates = {kMusicNote, kMusicNoteWithWall};

// The runner's clips a note names, one set per style of move.
inline constexpr std::string_view kAnimLanding = "Landing";
inline constexpr std::string_view kAnimLandingRoll = "LandingRoll";
inline constexpr std::string_view kAnimRunningStart = "RunStart";
inline constexpr std::string_view kAnimRunningLoop = "RunLoop";
inline constexpr std::string_view kAnimRunningEnd = "RunEnd";
inline constexpr std::string_view kAnimJumpOff = "JumpOff";
inline constexpr std::string_view kAnimJumpOffSpin = "JumpOffSpin";
inline constexpr std::string_view kAnimInTheAirBegin = "AirBegin";
inline constexpr std::string_view kAnimInTheAirLoop = "AirLoop";
inline constexpr std::string_view kAnimInTheAirFlip = "AirFlip";
inline constexpr std::string_view kAnimDie = "Die";
inline constexpr std::string_view kAnimWallRun = "WallRun";

inline constexpr std::array<std::string_view, 12> kNoteClips = {
    kAnimLanding,    kAnimLandingRoll,   kAnimRunningStart, kAnimRunningLoop, kAnimRunningEnd, kAnimJumpOff,
    kAnimJumpOffSpin, kAnimInTheAirBegin, kAnimInTheAirLoop, kAnimInTheAirFlip, kAnimDie,       kAnimWallRun};

}  // namespace rr::MapElementNames

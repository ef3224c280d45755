#pragma once
// One note of a song: a beat on which the runner lands, with everything the track, the music-note
// object and the runner's animations need for it. A plain record; the song's NoteList owns it.

#include <cstdint>
#include <string>

namespace rr {

/// The surface of a platform. Only Twist changes how the runner behaves; the look comes from the
/// platform's template.
enum class PlatformType : std::int32_t {
    Bot = 0,
    SlopLeft = 1,
    SlopRight = 2,
    Twist = 3,
    Unknown = 4,  ///< never produced by the song reader
};

struct NoteData {
    std::int32_t id = 0;          ///< the number written in the file; not used for ordering or lookup
    float time = 0.0f;            ///< song time, seconds
    float xPlatform = 0.0f;       ///< sideways local position of the platform starting here
    float xSpeed = 0.0f;          ///< speed of the platform's sideways back-and-forth move
    float xMin = 0.0f;            ///< left limit of that move
    float xMax = 0.0f;            ///< right limit of that move
    float yPlatform = 0.0f;       ///< height of the platform
    float yChar = 0.0f;           ///< height the runner eases to along a linked platform
    PlatformType platformType = PlatformType::Bot;
    std::string platformTemplateName;  ///< object template of the platform; pooled per name
    bool linkWithTheNext = false;      ///< the platform runs on to the next note
    std::string noteTemplateName;      ///< object template of the music note; pooled per name
    float twistedCirclesPerZ = 0.0f;   ///< spiral turns per unit of length of a twisted platform
    float beforeNoteDuration = 0.0f;     ///< song seconds of the trigger zone ahead of the music note
    float beforeWallDuration = 0.0f;     ///< song seconds of the trigger zone ahead of the wall
    float beforeLandingDuration = 0.0f;  ///< song seconds before the note in which the runner is brought on
    // Each animation: playback speed (1 = normal), then the clip's name in the animation database.
    float animLandingSpeed = 0.0f;
    std::string animLanding;
    float animRunningStartSpeed = 0.0f;
    std::string animRunningStart;
    float animRunningLoopSpeed = 0.0f;
    std::string animRunningLoop;
    float animRunningEndSpeed = 0.0f;
    std::string animRunningEnd;
    float animJumpOffSpeed = 0.0f;
    std::string animJumpOff;
    float animInTheAirBeginSpeed = 0.0f;
    std::string animInTheAirBegin;
    float animInTheAirLoopSpeed = 0.0f;
    std::string animInTheAirLoop;
    float animDieSpeed = 0.0f;
    std::string animDie;
    /// The previous note, only when that note links on to this one; non-owning, may be null.
    NoteData* previousNote = nullptr;
    /// The following note in the list, null for the last; non-owning.
    NoteData* nextNote = nullptr;
};

}  // namespace rr

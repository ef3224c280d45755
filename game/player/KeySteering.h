#pragma once
// KeySteering: what the keyboard and a gamepad mean to the runner. Left/Right, A/D, the d-pad and
// the left stick steer sideways; Space, Return and pad A stand for a finger held down; Escape and
// pad Start ask for a pause. It also works out how fast a held key moves the runner for a song:
// fast enough to go from any platform to the next in the time the song leaves between them.
// Does not: move the runner (PlayerController does, through the drag path) or read the screens'
// buttons (UiFocus does).

#include "game/song/NoteList.h"

namespace engine {
class Input;
}

namespace rr {

class KeySteering {
public:
    /// Runner speed (world units a second) of a held key when the song asks for nothing faster.
    static constexpr float kMinSpeed = 4.0f;
    /// A held key outruns the song's fastest sideways move by this much, so it can be caught up
    /// after a late start.
    static constexpr float kHeadroom = 1.6f;
    /// Platform changes closer than this (seconds) are taken as this far apart: a quick hop is not
    /// a reason to make steering twitchy.
    static constexpr float kShortestGap = 0.2f;

    /// -1 (full left) to 1 (full right): keys and the d-pad give full throw, the stick its own.
    static float Direction(const engine::Input& input);
    /// A key or pad button standing for a finger is held.
    static bool TouchHeld(const engine::Input& input);
    /// Escape or pad Start was pressed this frame.
    static bool PausePressed(const engine::Input& input);
    /// The runner's speed for a held key in a song: the fastest sideways step between two
    /// platforms' starts (|Δx| ÷ Δt, Δt at least kShortestGap) times kHeadroom, at least kMinSpeed.
    static float SpeedFor(const NoteList& notes);
};

}  // namespace rr

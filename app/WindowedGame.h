#pragma once
// The game in a window: the loading scene, then the level of the current song (for a returning
// player, once the build has it, the home screen first), drawn with OpenGL and heard through the
// sound card; the mouse (as the finger) or a touch screen plays, and the screens' buttons take taps.
// With --autopilot the autopilot plays instead, and taps the home screen's button that plays the
// current song as a player would; nothing is tapped for a person. A --song the player has not
// unlocked is refused before anything plays.
// --screenshot PATH saves the frame drawn at the song time --at as a PNG; the run then goes on the
// fixed frame clock with the silent virtual audio device, so the same options make the same picture.

#include "app/Options.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rr::app {

/// Runs the game until its window closes (or the screenshot is saved, with --exit-after-screenshot)
/// and returns the exit code. Nothing, with the reason in `whyNot`, when no window can be opened here.
std::optional<int> RunWindowedGame(const Options& options, std::uint32_t seed, std::string& whyNot);

}  // namespace rr::app

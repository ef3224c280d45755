#pragma once
// The game without a window: the loading scene, then (for a returning player, once the build has
// it) the home screen, where the autopilot taps the button that plays the current song, then the
// level of the current song played by the autopilot on the fixed frame clock as fast as the machine
// allows, with a live progress line and a summary at the end. A --song the player has not unlocked
// is refused before the level opens.

#include "app/Options.h"

#include <cstdint>
#include <functional>

namespace engine {
class Engine;
}

namespace rr::app {

/// Plays one level in `engine` (fresh, on a fixed frame clock); the exit code of the program.
/// `registerScenes` replaces the game's scenes (empty: the game's own), for tests.
int RunHeadlessGame(engine::Engine& engine, const Options& options, std::uint32_t seed,
                    const std::function<void(engine::Engine&)>& registerScenes = {});

}  // namespace rr::app

#pragma once
// The game without a window: the loading scene, then the level of the current song played by the
// autopilot on the fixed frame clock as fast as the machine allows, with a live progress line and a
// summary at the end.

#include "app/Options.h"

#include <cstdint>

namespace engine {
class Engine;
}

namespace rr::app {

/// Plays one level in `engine` (fresh, on a fixed frame clock); the exit code of the program.
int RunHeadlessGame(engine::Engine& engine, const Options& options, std::uint32_t seed);

}  // namespace rr::app

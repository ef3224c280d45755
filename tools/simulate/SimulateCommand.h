#pragma once
// rr-tool simulate: a level composed and played headless by the autopilot or a recorded input.
//   simulate --song ID [--bot perfect|idle|sloppy] [--seed N] [--from NOTE] [--revive-on-death K]
//            [--sideways-error U] [--reaction-delay S] [--replay FILE] [--record FILE]
//            [--data-dir DIR] [--assets-dir DIR] [--events] [--json]
// Prints the outcome (win, or death with its type and note index), score, stars, notes caught,
// platforms completed, revives, frames, simulated and wall-clock seconds, the largest music-to-track
// difference, the composer's state changes with their times and the analytics events in order;
// --events adds every gameplay event. Without --data-dir the run uses a fresh player (a temporary
// folder, removed afterwards), so runs repeat. Any catalogue song plays, owned or not: this is a
// developer's tool (the game itself refuses a locked --song). A --data-dir of a returning player
// opens on the home screen, once the build has it, and the autopilot taps into the level from there
// ("throughHome" in the JSON).

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddSimulateCommand(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

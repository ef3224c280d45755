#pragma once
// rr-tool console: the developer console's commands without a window.
//   console [--script FILE] [--seconds S] [--data-dir DIR] [--assets-dir DIR] [COMMAND [ARGS...]]
// Starts the game headless as every run does (the loading scene: the start-up settings, the ad
// layer over the simulated network), then runs the command given, or each line of the script
// (blank lines and lines starting with '#' are skipped), as the console would. For each it prints
// "> " and the line, the answer, then the log lines the next S seconds of game time (default 5, on
// the fixed frame clock) bring, each as "  log: ..." (an ad's outcome comes that way). Without
// --data-dir the run uses a fresh player (a temporary folder, removed afterwards).
// Exits 1 when a command is unknown or refuses its arguments (after running the rest).

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddConsoleCommand(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

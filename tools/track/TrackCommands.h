#pragma once
// rr-tool track: the track a level builds, headless.
//   track SONG.txt --setting MAP_SETTING.json [--from NOTE] [--time T] [--theme NAME]
//         [--end-padding S] [--assets-dir DIR] [--seed N] [--json]
// Builds the track as the level's composer does: the initial map from note NOTE (default 0), then
// every platform due up to music time T (default: the start note's time, i.e. the initial map
// only). Prints every platform (name, notes, place, span, first/last, trigger zones with their
// depth ranges and layers, music notes with their positions) and the begin, win and stop trigger
// depths; --json prints it as one JSON document.

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddTrackCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

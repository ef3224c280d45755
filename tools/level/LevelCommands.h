#pragma once
// rr-tool level ...: levels from content charts.
//   level generate --notes-json FILE --out SONG.txt [--seed N]   a chart to a song text
//   level check SONG.txt                                          does a song text keep the limits?

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddLevelCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

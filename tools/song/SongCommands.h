#pragma once
// rr-tool song ...: song texts.
//   song dump FILE   the notes of a song text as JSON

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddSongCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

#pragma once
// rr-tool load / prefs: the player data and the loading scene.
//   load --data-dir DIR [--assets-dir DIR] [--json]   runs the loading scene headless: every
//        loader's start and completion, every progress value, then the player record as JSON;
//        afterwards the preference store is flushed as a scene unload would flush it
//   prefs show --data-dir DIR                          prints the preference file, key by key

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddDataCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

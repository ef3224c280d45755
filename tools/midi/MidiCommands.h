#pragma once
// rr-tool midi: looking inside MIDI files (plain binary content files).

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddMidiCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

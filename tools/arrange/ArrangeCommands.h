#pragma once
// rr-tool arrange ...: song arrangements (songs/<Name>/<Name>.arr).
//   arrange build SOURCE --out FILE.mid [--chart-only]   the song's MIDI file with its charts
//   arrange info SOURCE [--notes DIFFICULTY]             length, parts, chart figures (or one chart)

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddArrangeCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

#pragma once
// rr-tool audio images: plays 44.1 kHz sine waves at 5, 10 and 15 kHz through the game's audio
// path to a 48 kHz output and prints how far below each tone its strongest image lies, for the
// clip resampled on load (how the game plays it) and read by the mixer's linear interpolation (the
// fallback). By default the output is SDL's disk driver, whose file holds what would be heard;
// --virtual uses the virtual device's capture instead (no SDL, exactly repeatable).

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddImageTonesCommand(CLI::App& audio, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

#pragma once
// rr-tool audio render FILE.mid OUT.ogg [--soundfont PATH] [--sample-rate N] [--quality Q]:
// the song's audio, rendered offline through FluidSynth and encoded as Ogg Vorbis. The peak is
// brought to -1 dBFS so that every song plays at a like level. OUT.ogg appears only when the
// render and encoding have succeeded.

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddRenderCommand(CLI::App& audio, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

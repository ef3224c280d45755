#pragma once
// rr-tool audio ...: sound files.
//   audio play FILE              play an OGG or WAV file through the real audio output
//   audio render FILE.mid OUT    render a MIDI file offline into Ogg Vorbis (RenderCommand.h)
//   audio sfx --out DIR          synthesise the short interface and effect sounds (SfxCommand.h)

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddAudioCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

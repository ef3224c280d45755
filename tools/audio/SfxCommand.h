#pragma once
// rr-tool audio sfx --out DIR: the short sounds of SoundEffectSynth.h, encoded as Ogg Vorbis into
// DIR/<name>.ogg (the shipped folder is assets/AssetBundle/Android/sounds). Everything is made
// before anything is written; a file that already holds the same bytes is left alone. Prints each
// sound's length, peak and RMS level.

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddSfxCommand(CLI::App& audio, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

#pragma once
// rr-tool audio find-onsets RECORDING --format f32|s16 --rate N --channels N SOUND: where a sound
// (an OGG or WAV file, as the game plays it) starts in a raw recording of the game's output, such
// as SDL's disk audio driver writes (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=FILE). With --music,
// --music-start and --music-from, the song is first taken out of the recording (see OnsetSearch.h).
// Prints one line per onset: the output frame, its time and the correlation there.
// Does not: play or record anything.

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddFindOnsetsCommand(CLI::App& audio, std::function<void()>& command, Streams streams);

}  // namespace rr::tool

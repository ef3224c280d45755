#pragma once
// SoundEffectSynth: the interface's and the effects' short sounds, made in code from sine waves,
// a little frequency modulation, filtered noise and envelopes (no recorded samples):
//   ButtonTap   60 ms   a soft pop: a low tone gliding down, with a faint click at its start
//   GemArrived  150 ms  a bright chime (E6 with its octave), quick to fade so that many in a row
//                       blur into a shimmer rather than a drone
//   GemExplode  600 ms  a burst: a noise whoosh sweeping down, a low thump and high sparkles
//                       scattered across the stereo field
//   WheelSpin   3.5 s   the reward wheel: a ratchet's wooden clicks, slowing as the wheel runs down
//   NoteCaught  120 ms  a short bright pluck (C6), soft enough to hear four times a second
//   Landing     160 ms  a soft thud: a low falling tone and a puff of dark noise
//   Death       900 ms  a reedy tone falling more than two octaves
//   StarReached 700 ms  a rising chime: C6 E6 G6 C7, climbing from left to right
//   Win         1.4 s   a short fanfare: three quick notes up to a held C major chord
// Every sound starts and ends at silence (no clicks at its edges) and is scaled to its own peak
// (below 0 dBFS, with room for the encoder's overshoot). Its own fixed seed makes the noise, so
// the same sample rate gives the same samples.
// Does not: encode or write files (the sfx command does).

#include "tools/audio/MidiRenderer.h"

#include <string>
#include <vector>

namespace rr::tool {

struct SynthesisedSound {
    std::string name;    ///< the file's stem: ButtonTap, GemArrived, ...
    RenderedAudio audio;  ///< stereo
};

/// The sounds, in the order above, at `sampleRate` Hz.
std::vector<SynthesisedSound> SynthesiseSoundEffects(int sampleRate = 48000);

}  // namespace rr::tool

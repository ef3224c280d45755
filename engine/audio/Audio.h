#pragma once
// Audio: decoded clips, the voices an audio device mixes, and the AudioSource component that plays them.
//
// A clip is immutable PCM (interleaved) decoded from OGG Vorbis or WAV, or made from samples the
// game rendered; a song is streamed: decoded on a worker thread as it plays (ClipStream), kept once
// decoded. Clips at another rate than the output's are resampled once through libsoxr (Resampler).
// Every AudioSource owns one voice on the engine's audio device (clip, position, volume, loop,
// playing state). The device mixes the playing voices, reading clips at its rate as they are
// (linear interpolation only as a fallback for a clip at another rate), spreading mono to every
// channel, and moves each voice on by what it has output, so a source's position follows what
// was heard:
//   VirtualAudioDevice  moves with the frame clock, so positions are repeatable; can capture the
//                       mix for tests. The engine's default and the headless game's device.
//   SdlAudioDevice      a real SDL2 output; positions follow what the device has taken.
// Both run the same Mixer, so a clock built on a source behaves the same on either.
//
// Does not:
//   - stream from disk: a streamed clip's file is held in memory, and its decoded samples stay
//   - do 3D sound, pitch, effects, buses, priorities or voice limits
//   - decode MP3, FLAC, Opus or compressed WAV (ADPCM, A-law, mu-law)
//   - record input or open more than one output at a time

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/VirtualAudioDevice.h"

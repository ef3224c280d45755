#pragma once
// OnsetSearch: finds where a known sound starts inside a recording of the game's output, by
// normalised cross-correlation of the recording against the sound as the mixer plays it. The
// music, when its start in the output is known, can first be taken out block by block (its gain
// fitted by least squares in each of the device's blocks, so a fade is followed), and so can other
// sounds whose starts and gains are known, which leaves the sound looked for on an almost silent
// ground.
// Works on mono: a stereo recording and sound are averaged to one channel first.
// Does not: read files (see FindOnsetsCommand), guess the music's start, or tell apart two plays of
// a sound closer together than `minSeparation`.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class AudioClip;
}

namespace rr::tool {

/// The clip exactly as an output of this rate and channel count mixes it from `clipFrame` on,
/// at full volume (the engine's own mixer does it): `frames` frames, interleaved; 0 for the clip's
/// whole length.
std::vector<float> RenderAsMixed(const engine::AudioClip& clip, int rate, int channels, double clipFrame = 0.0,
                                 std::int64_t frames = 0);

/// Interleaved samples averaged to one channel.
std::vector<float> ToMono(std::span<const float> interleaved, int channels);

/// Takes `music` (interleaved like `recording`, already aligned: its sample i plays at the
/// recording's sample `startFrame * channels + i`) out of `recording` in place, one block of
/// `blockFrames` (counted from the recording's start) at a time, each with its own least-squares
/// gain. Returns the share of the recording's energy, over the music's blocks, that is left.
double RemoveMusic(std::vector<float>& recording, int channels, std::span<const float> music, std::int64_t startFrame,
                   int blockFrames);

/// Takes `sound` (interleaved like `recording`, at the gain it was played with) out of `recording`
/// from `startFrame` on, for at most `frames` frames (a sound cut short by its next play); 0: all.
void RemoveSound(std::vector<float>& recording, int channels, std::span<const float> sound, std::int64_t startFrame,
                 float gain, std::int64_t frames = 0);

struct Onset {
    std::int64_t frame = 0;  ///< where the sound's first sample lies in the signal
    double score = 0.0;      ///< normalised correlation there, up to 1
};

struct OnsetSearchSettings {
    double threshold = 0.5;        ///< the least correlation that counts as the sound
    std::int64_t minSeparation = 0;  ///< frames between two onsets; 0: the sound's length
};

/// Every place where `sound` (mono) starts in `signal` (mono) with a correlation of at least the
/// threshold, the best of each neighbourhood only, in signal order. The sound may run past the
/// signal's end (the missing part counts as silence).
std::vector<Onset> FindOnsets(std::span<const float> signal, std::span<const float> sound,
                              const OnsetSearchSettings& settings = {});

}  // namespace rr::tool

#pragma once
// MidiRenderer: plays a Standard MIDI File through FluidSynth offline, as fast as the CPU allows
// (the player is driven by the samples the synthesizer writes, not by a clock or an audio
// device), and returns the whole song as stereo float samples. The chart channel (index 15) is
// never played. After the last event the sound rings out until it falls silent, for at most
// `tailSeconds`, fading out over the last 50 ms if it is cut.
//
// Does not: normalise, encode or write files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace rr::tool {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RenderOptions {
    std::filesystem::path soundFont;  ///< empty: Debian's General MIDI font (see DefaultSoundFont)
    int sampleRate = 48000;           ///< Hz
    double tailSeconds = 3.0;         ///< most sound kept after the last MIDI event
    double maxSeconds = 1800.0;       ///< a file that plays longer is refused
};

struct RenderedAudio {
    std::vector<float> left;
    std::vector<float> right;
    int sampleRate = 0;
};

/// FluidR3_GM.sf2 from fluid-soundfont-gm, else default-GM.sf2; empty when neither is there.
std::filesystem::path DefaultSoundFont();

/// Throws RenderError for a missing sound font, a file FluidSynth cannot read, or a song that
/// plays longer than `maxSeconds`.
RenderedAudio RenderMidi(std::span<const std::uint8_t> midi, const RenderOptions& options);

}  // namespace rr::tool

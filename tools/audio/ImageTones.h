#pragma once
// ImageTones: how cleanly the game's audio path plays a clip made at another rate than the
// output's. A sine wave at 44.1 kHz goes through the path (resampled once on load, or read by the
// mixer's linear interpolation as before) to an output at 48 kHz; an imperfect conversion leaves
// images of the tone at k * 44100 +- f folded into the output band. Reported: the strongest image
// below the tone, in dB, measured by a Blackman-Harris windowed DFT at each image's frequency.
// Does not: judge noise or distortion away from the image frequencies.

#include <memory>
#include <span>
#include <vector>

namespace engine {
class AudioClip;
}

namespace rr::tool {

struct ImageToneLevel {
    double toneHz = 0.0;
    double imageHz = 0.0;     ///< the strongest image's frequency at the output
    double belowTone = 0.0;   ///< dB the strongest image lies below the tone
};

/// Seconds of sine wave played for one measurement; the middle second is analysed.
inline constexpr double kImageToneSeconds = 1.5;

/// Interleaved samples of `channels` channels at `outputRate`: measures the left channel.
ImageToneLevel MeasureImageTone(std::span<const float> output, int channels, int outputRate, double toneHz,
                                int clipRate);

/// kImageToneSeconds of a sine wave at half of full scale, stereo, at `clipRate`.
std::shared_ptr<const engine::AudioClip> ToneClip(double toneHz, int clipRate);

/// The tone at `clipRate` as the game would load it for an output at `outputRate` (resampled
/// when `resample`, else left for the mixer), played through a virtual device that captures it.
std::vector<float> PlayToneThroughMixer(double toneHz, int clipRate, int outputRate, bool resample);

}  // namespace rr::tool

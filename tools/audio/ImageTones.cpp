/*
 * Generates a sine wave, plays it through a capturing virtual device and measures how far its
 * strongest conversion image lies below it. The measurement compares the level at the tone with
 * the levels at the places where images fold into the output band. It takes plain interleaved
 * samples, so it serves output captured by other means too.
 */
#include "tools/audio/ImageTones.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/VirtualAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr::tool {
namespace {

// Level of the windowed DFT of `x` at `hz`: a 4-term Blackman-Harris window, whose sidelobes
// (-92 dB, falling away) leave the tone's leakage far below the images a few kHz off.
double LevelAt(std::span<const double> x, std::span<const double> window, double hz, int rate) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double v = x[n] * window[n];
        re += v * std::cos(w * static_cast<double>(n));
        im -= v * std::sin(w * static_cast<double>(n));
    }
    // The magnitude makes the result independent of the tone's phase. It is not normalised for
    // length or window, so only ratios between levels from the same samples and window mean
    // anything.
    return std::hypot(re, im);
}

// Gives the frequency, from 0 to half the rate, at which `hz` appears once sampled. At 48000 Hz,
// 49100 wraps to 1100, and 39100 mirrors to 8900.
double Fold(double hz, int rate) {
    hz = std::fmod(std::fabs(hz), static_cast<double>(rate));
    return hz > rate / 2.0 ? rate - hz : hz;
}

}  // namespace

ImageToneLevel MeasureImageTone(std::span<const float> output, int channels, int outputRate, double toneHz,
                                int clipRate) {
    const auto perFrame = static_cast<std::size_t>(channels);
    const std::size_t frames = output.size() / perFrame;
    const auto length = static_cast<std::size_t>(outputRate);  // one second, from the middle
    // For 72000 frames at 48000 Hz this is 12000, which leaves out a quarter second at each end,
    // where the tone starts and stops. Output of a second or less is used whole.
    const std::size_t first = frames > length ? (frames - length) / 2 : 0;
    const std::size_t n = std::min(length, frames - first);
    std::vector<double> x(n), window(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = output[(first + i) * perFrame];
        const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
        window[i] = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    }
    ImageToneLevel level;
    level.toneHz = toneHz;
    const double tone = LevelAt(x, window, toneHz, outputRate);
    double strongest = 0.0;
    // Three multiples with two signs give six candidates. For 5000 Hz from 44100 to 48000 they
    // fold to 8900, 1100, 12800, 2800, 16700 and 6700 Hz.
    for (int k = 1; k <= 3; ++k)
        for (const double sign : {-1.0, 1.0}) {
            const double hz = Fold(k * clipRate + sign * toneHz, outputRate);
            // An image this close to the tone can't be told from the tone's own peak, and one near
            // zero would be mixed up with any constant offset.
            if (std::fabs(hz - toneHz) < 50.0 || hz < 20.0) continue;
            const double image = LevelAt(x, window, hz, outputRate);
            if (image > strongest) {
                strongest = image;
                level.imageHz = hz;
            }
        }
    // The floor avoids dividing by zero when no image is found and caps the result at 240 dB. An
    // image at a thousandth of the tone gives 60 dB.
    level.belowTone = 20.0 * std::log10(tone / std::max(strongest, tone * 1e-12));
    return level;
}

std::shared_ptr<const engine::AudioClip> ToneClip(double toneHz, int clipRate) {
    const auto frames = static_cast<std::size_t>(kImageToneSeconds * clipRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t f = 0; f < frames; ++f)
        samples[2 * f] = samples[2 * f + 1] =
            0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * toneHz * static_cast<double>(f) / clipRate));
    return engine::AudioClip::FromPcm("tone", std::move(samples), 2, clipRate);
}

std::vector<float> PlayToneThroughMixer(double toneHz, int clipRate, int outputRate, bool resample) {
    auto clip = ToneClip(toneHz, clipRate);
    // Once resampled, the clip already has the output's rate, so the mixer has no rate to convert;
    // otherwise its interpolation does the work being measured.
    if (resample) clip = engine::AudioClip::Resampled(clip, outputRate);
    engine::VirtualAudioDevice device(outputRate, 2);
    device.SetCapture(true);
    const engine::VoiceId voice = device.AddVoice();
    device.SetClip(voice, clip);
    device.Play(voice);
    // A single frame as long as the clip makes the device produce the whole tone in one step,
    // without waiting in real time.
    device.BeginFrame(clip->lengthSeconds());
    return device.captured();
}

}  // namespace rr::tool

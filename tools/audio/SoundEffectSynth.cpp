#include "tools/audio/SoundEffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rr::tool {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// splitmix64: a small generator whose sequence is the same on every platform and library (the
// standard distributions are not).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    /// Uniform in [0, 1).
    double Uniform() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
    }
    /// Uniform in [-1, 1).
    double White() { return 2.0 * Uniform() - 1.0; }

private:
    std::uint64_t state_;
};

// A band-pass filter (the audio cookbook's constant-peak form) whose centre may move sample by sample.
class BandPass {
public:
    double Run(double x, double centreHz, double q, double sampleRate) {
        const double w = kTwoPi * centreHz / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = alpha / a0;
        const double a1 = -2.0 * std::cos(w) / a0;
        const double a2 = (1.0 - alpha) / a0;
        const double y = b0 * x - b0 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// 0 to 1 over `seconds` from the start (a rise without a click), then 1.
double Rise(double t, double seconds) {
    return t >= seconds ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / seconds);
}

// 1, then down to 0 over the last `seconds` before `end`, so the sound ends at exactly silence.
double Tail(double t, double end, double seconds) {
    return Rise(std::max(0.0, end - t), seconds);
}

RenderedAudio Silence(double seconds, int sampleRate) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    return {std::vector<float>(frames), std::vector<float>(frames), sampleRate};
}

void ScaleToPeak(RenderedAudio& audio, double peakDbfs) {
    float peak = 0.0f;
    for (const auto* channel : {&audio.left, &audio.right})
        for (float s : *channel) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0f) return;
    const auto gain = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / peak);
    for (auto* channel : {&audio.left, &audio.right})
        for (float& s : *channel) s *= gain;
}

RenderedAudio ButtonTap(int rate) {
    constexpr double kLength = 0.060;
    RenderedAudio audio = Silence(kLength, rate);
    Noise noise(0x7A9);
    double phase = 0.0;
    double click = 0.0;  // the noise, smoothed: a soft tick rather than a hiss
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch falls from 900 Hz toward 260 Hz in the first few milliseconds: a "pop".
        phase += kTwoPi * (260.0 + 640.0 * std::exp(-t / 0.008)) / rate;
        const double tone = std::sin(phase) * Rise(t, 0.0015) * std::exp(-t / 0.014);
        click += 0.35 * (noise.White() - click);
        const double tick = 0.5 * click * Rise(t, 0.0005) * std::exp(-t / 0.002);
        const auto s = static_cast<float>((tone + tick) * Tail(t, kLength, 0.012));
        audio.left[i] = s;
        audio.right[i] = s;
    }
    ScaleToPeak(audio, -6.0);
    return audio;
}

RenderedAudio GemArrived(int rate) {
    constexpr double kLength = 0.150;
    constexpr double kPitch = 1318.51;  // E6
    RenderedAudio audio = Silence(kLength, rate);
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A modulator an octave up, its depth gone after the first few tens of milliseconds: a
        // bright strike that settles into a clean tone.
        const double depth = 1.4 * std::exp(-t / 0.018);
        const double body = std::sin(kTwoPi * kPitch * t + depth * std::sin(kTwoPi * 2.0 * kPitch * t));
        const double envelope = Rise(t, 0.0015) * std::exp(-t / 0.045) * Tail(t, kLength, 0.030);
        // The octave, a hair sharp on the left and flat on the right, gives the chime some width.
        const double octave = 0.3 * std::exp(-t / 0.030);
        audio.left[i] = static_cast<float>(envelope * (body + octave * std::sin(kTwoPi * 2.0 * kPitch * 1.002 * t)));
        audio.right[i] = static_cast<float>(envelope * (body + octave * std::sin(kTwoPi * 2.0 * kPitch * 0.998 * t)));
    }
    ScaleToPeak(audio, -8.0);  // quieter than the others: it comes in runs
    return audio;
}

RenderedAudio GemExplode(int rate) {
    constexpr double kLength = 0.600;
    RenderedAudio audio = Silence(kLength, rate);
    Noise noise(0x6E3);

    // The sparkles: short high pings, thicker early on, each somewhere between the speakers.
    struct Ping {
        double start, pitch, decay, gain, pan;  // s, Hz, s, linear, 0 left to 1 right
    };
    std::vector<Ping> pings(26);
    for (Ping& p : pings) {
        p.start = 0.015 + 0.42 * std::pow(noise.Uniform(), 1.6);
        p.pitch = 2400.0 * std::pow(2.0, 1.5 * noise.Uniform());  // 2.4 to 6.8 kHz
        p.decay = 0.010 + 0.02 * noise.Uniform();
        p.gain = 0.22 * (1.0 - p.start / 0.5);
        p.pan = noise.Uniform();
    }

    BandPass whooshLeft, whooshRight;
    double thumpPhase = 0.0;
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Noise through a band that sweeps from about 5 kHz down to 700 Hz; a different noise on
        // each side, so the whoosh is wide.
        const double centre = 700.0 + 4300.0 * std::exp(-t / 0.15);
        const double whooshLevel = 0.9 * Rise(t, 0.015) * std::exp(-t / 0.18);
        double left = whooshLevel * whooshLeft.Run(noise.White(), centre, 1.2, rate);
        double right = whooshLevel * whooshRight.Run(noise.White(), centre, 1.2, rate);

        thumpPhase += kTwoPi * (55.0 + 95.0 * std::exp(-t / 0.03)) / rate;
        const double thump = 0.5 * std::sin(thumpPhase) * Rise(t, 0.003) * std::exp(-t / 0.06);
        left += thump;
        right += thump;

        for (const Ping& p : pings) {
            const double since = t - p.start;
            if (since < 0.0 || since > 8.0 * p.decay) continue;
            const double ping = p.gain * std::sin(kTwoPi * p.pitch * since) * Rise(since, 0.001) *
                                std::exp(-since / p.decay);
            left += ping * (1.0 - p.pan);
            right += ping * p.pan;
        }
        const double fade = Tail(t, kLength, 0.060);
        audio.left[i] = static_cast<float>(left * fade);
        audio.right[i] = static_cast<float>(right * fade);
    }
    ScaleToPeak(audio, -3.0);
    return audio;
}

}  // namespace

std::vector<SynthesisedSound> SynthesiseSoundEffects(int sampleRate) {
    return {{"ButtonTap", ButtonTap(sampleRate)},
            {"GemArrived", GemArrived(sampleRate)},
            {"GemExplode", GemExplode(sampleRate)}};
}

}  // namespace rr::tool

#include "tools/audio/SoundEffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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

// 1 from `start`, dying away with time constant `decay`; 0 before (with a 2 ms rise, no click).
double Strike(double t, double start, double decay) {
    const double since = t - start;
    return since < 0.0 ? 0.0 : Rise(since, 0.002) * std::exp(-since / decay);
}

// A one-pole low-pass: the noise's bright edge taken off, for thuds and ticks.
class LowPass {
public:
    double Run(double x, double cutoffHz, double sampleRate) {
        y_ += (1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate)) * (x - y_);
        return y_;
    }

private:
    double y_ = 0.0;
};

RenderedAudio WheelSpin(int rate) {
    constexpr double kLength = 3.5;
    RenderedAudio audio = Silence(kLength, rate);
    Noise noise(0x3E1);
    // The pawl's clicks: fast at first (about 22 a second), slowing as the wheel loses speed, like
    // a wheel with friction: the click rate falls off exponentially. Each click is a little
    // quieter than the last, and alternates a hair left and right (the pegs pass by).
    struct Click {
        double start, gain, pan;
    };
    std::vector<Click> clicks;
    double phase = 0.0;  // pegs passed
    for (double t = 0.0; t < kLength - 0.08; t += 1.0 / rate) {
        const double pegsPerSecond = 22.0 * std::exp(-t / 1.1);
        const double before = phase;
        phase += pegsPerSecond / rate;
        if (std::floor(phase) != std::floor(before) || t == 0.0)
            clicks.push_back({t, std::exp(-t / 1.6), clicks.size() % 2 == 0 ? 0.4 : 0.6});
        if (pegsPerSecond < 1.5) break;
    }
    LowPass body;
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double left = 0.0, right = 0.0;
        const double grit = noise.White();
        for (const Click& c : clicks) {
            const double since = t - c.start;
            if (since < 0.0 || since > 0.03) continue;
            // A wooden tick: a short 2.2 kHz ring over a burst of noise.
            const double tick = c.gain * Rise(since, 0.0004) *
                                (std::sin(kTwoPi * 2200.0 * since) * std::exp(-since / 0.004) +
                                 0.6 * grit * std::exp(-since / 0.0015));
            left += tick * (1.0 - c.pan);
            right += tick * c.pan;
        }
        // A faint low rumble of the axle under the clicks, fading with the speed.
        const double rumble = 0.15 * body.Run(noise.White(), 180.0, rate) * std::exp(-t / 0.9) * Rise(t, 0.05);
        const double fade = Tail(t, kLength, 0.1);
        audio.left[i] = static_cast<float>((left + rumble) * fade);
        audio.right[i] = static_cast<float>((right + rumble) * fade);
    }
    ScaleToPeak(audio, -9.0);
    return audio;
}

RenderedAudio NoteCaught(int rate) {
    constexpr double kLength = 0.120;
    constexpr double kPitch = 1046.50;  // C6
    RenderedAudio audio = Silence(kLength, rate);
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A pluck: a bright modulated strike (the modulator at three times the pitch) that
        // settles within 20 ms to a soft tone; short, so four a second never overlap.
        const double depth = 2.0 * std::exp(-t / 0.010);
        const double tone = std::sin(kTwoPi * kPitch * t + depth * std::sin(kTwoPi * 3.0 * kPitch * t));
        const double s = tone * Rise(t, 0.001) * std::exp(-t / 0.028) * Tail(t, kLength, 0.025);
        audio.left[i] = static_cast<float>(s);
        audio.right[i] = static_cast<float>(s);
    }
    ScaleToPeak(audio, -11.0);  // the most frequent sound of a level: well under the music
    return audio;
}

RenderedAudio Landing(int rate) {
    constexpr double kLength = 0.160;
    RenderedAudio audio = Silence(kLength, rate);
    Noise noise(0x1A4);
    LowPass dull;
    double phase = 0.0;
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A soft thud: a low tone dropping from 140 to 55 Hz, and a puff of darkened noise.
        phase += kTwoPi * (55.0 + 85.0 * std::exp(-t / 0.02)) / rate;
        const double tone = std::sin(phase) * Rise(t, 0.003) * std::exp(-t / 0.045);
        const double puff = 0.8 * dull.Run(noise.White(), 400.0, rate) * Rise(t, 0.002) * std::exp(-t / 0.015);
        const auto s = static_cast<float>((tone + puff) * Tail(t, kLength, 0.04));
        audio.left[i] = s;
        audio.right[i] = s;
    }
    ScaleToPeak(audio, -10.0);
    return audio;
}

RenderedAudio Death(int rate) {
    constexpr double kLength = 0.900;
    RenderedAudio audio = Silence(kLength, rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A falling tone: from E5 down two octaves and a bit, with a wobble that slows as it
        // falls; odd harmonics make it reedy, the "game over" buzz.
        const double pitch = 659.25 * std::pow(2.0, -2.3 * t / kLength) * (1.0 + 0.02 * std::sin(kTwoPi * 7.0 * t));
        phase += kTwoPi * pitch / rate;
        const double tone = std::sin(phase) + 0.3 * std::sin(3.0 * phase) + 0.12 * std::sin(5.0 * phase);
        const double s = tone * Rise(t, 0.004) * std::exp(-t / 0.3) * Tail(t, kLength, 0.1);
        audio.left[i] = static_cast<float>(s);
        audio.right[i] = static_cast<float>(s);
    }
    ScaleToPeak(audio, -8.0);
    return audio;
}

RenderedAudio StarReached(int rate) {
    constexpr double kLength = 0.700;
    // A rising chime: C6 E6 G6 C7 one after the other, each ringing on under the next.
    constexpr double kPitches[] = {1046.50, 1318.51, 1567.98, 2093.00};
    RenderedAudio audio = Silence(kLength, rate);
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double left = 0.0, right = 0.0;
        for (int n = 0; n < 4; ++n) {
            const double start = 0.06 * n;
            const double since = t - start;
            if (since < 0.0) continue;
            const double bell = Strike(t, start, 0.10) *
                                std::sin(kTwoPi * kPitches[n] * since +
                                         0.8 * std::exp(-since / 0.02) * std::sin(kTwoPi * 3.5 * kPitches[n] * since));
            // The notes climb from the left to the right speaker.
            const double pan = 0.3 + 0.4 * n / 3.0;
            left += bell * (1.0 - pan);
            right += bell * pan;
        }
        const double fade = Tail(t, kLength, 0.08);
        audio.left[i] = static_cast<float>(left * fade);
        audio.right[i] = static_cast<float>(right * fade);
    }
    ScaleToPeak(audio, -9.0);
    return audio;
}

RenderedAudio Win(int rate) {
    constexpr double kLength = 1.400;
    // A short fanfare: G4 C5 E5 in quick triplets, then a held C major chord (C5 E5 G5 C6).
    struct Tone {
        double start, pitch, decay;
    };
    constexpr Tone kTones[] = {{0.00, 392.00, 0.08}, {0.11, 523.25, 0.08}, {0.22, 659.25, 0.08},
                               {0.33, 523.25, 0.30}, {0.33, 659.25, 0.30}, {0.33, 783.99, 0.30},
                               {0.33, 1046.50, 0.30}};
    RenderedAudio audio = Silence(kLength, rate);
    for (std::size_t i = 0; i < audio.left.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double left = 0.0, right = 0.0;
        for (std::size_t n = 0; n < std::size(kTones); ++n) {
            const Tone& tone = kTones[n];
            const double since = t - tone.start;
            if (since < 0.0) continue;
            // Brass-like: the modulator at the pitch, its depth following the loudness (louder
            // is brighter); each voice a hair detuned on one side for width.
            const double level = Strike(t, tone.start, tone.decay);
            const double detune = n % 2 == 0 ? 1.0015 : 0.9985;
            const double bright = 1.5 * level;
            left += level * std::sin(kTwoPi * tone.pitch * since + bright * std::sin(kTwoPi * tone.pitch * since));
            right += level * std::sin(kTwoPi * tone.pitch * detune * since +
                                      bright * std::sin(kTwoPi * tone.pitch * detune * since));
        }
        const double fade = Tail(t, kLength, 0.15);
        audio.left[i] = static_cast<float>(left * fade);
        audio.right[i] = static_cast<float>(right * fade);
    }
    ScaleToPeak(audio, -7.0);
    return audio;
}

}  // namespace

std::vector<SynthesisedSound> SynthesiseSoundEffects(int sampleRate) {
    return {{"ButtonTap", ButtonTap(sampleRate)},
            {"GemArrived", GemArrived(sampleRate)},
            {"GemExplode", GemExplode(sampleRate)},
            {"WheelSpin", WheelSpin(sampleRate)},
            {"NoteCaught", NoteCaught(sampleRate)},
            {"Landing", Landing(sampleRate)},
            {"Death", Death(sampleRate)},
            {"StarReached", StarReached(sampleRate)},
            {"Win", Win(sampleRate)}};
}

}  // namespace rr::tool

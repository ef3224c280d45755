/*
 * Renders a reference sound, subtracts known material from a recording and searches what is left
 * for the reference. RemoveMusic and RemoveSound change an interleaved recording in place, so they
 * come before ToMono, whose output FindOnsets takes as its signal. RemoveMusic fits a gain to each
 * block, while RemoveSound trusts the gain it is given. FindOnsets correlates through the FFT
 * helpers, scores each frame and thins the peaks. The functions share no state, and positions are
 * frames, not samples, unless multiplied by the channel count.
 */
#include "tools/audio/OnsetSearch.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace rr::tool {
namespace {

// In-place radix-2 FFT on split real and imaginary parts; `inverse` leaves out the 1/n scaling.
void Fft(std::vector<double>& re, std::vector<double>& im, bool inverse) {
    // The length must be a power of two, since both the reordering and the butterflies halve it
    // down to one.
    const std::size_t n = re.size();
    // Puts the elements in bit-reversed order, with `j` as a counter that carries from the top bit
    // down. For n = 8, `j` runs 4, 2, 6, 1 and so on, so element 1 swaps with 4 and 3 with 6. The
    // test `i < j` swaps each pair once; without it the second visit would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    std::vector<double> cosTable(n / 2), sinTable(n / 2);
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        cosTable[k] = std::cos(angle);
        sinTable[k] = sign * std::sin(angle);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        // One table serves each stage by skipping entries. For n = 8 and length 4 the stride is 2,
        // so k = 1 reads entry 2, a quarter turn.
        const std::size_t half = length / 2, stride = n / length;
        for (std::size_t start = 0; start < n; start += length)
            for (std::size_t k = 0; k < half; ++k) {
                const double wr = cosTable[k * stride], wi = sinTable[k * stride];
                const std::size_t a = start + k, b = a + half;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
    }
}

// Σ_i signal[k + i] · sound[i] for every k of the signal, the signal taken as silent past its end.
std::vector<double> CrossCorrelation(std::span<const float> signal, std::span<const float> sound) {
    // The FFT's correlation is circular. Padding to at least both lengths together keeps the
    // sound's tail from wrapping round to the signal's start: 5 and 3 samples give n = 8.
    std::size_t n = 1;
    while (n < signal.size() + sound.size()) n <<= 1;
    std::vector<double> sr(n, 0.0), si(n, 0.0), tr(n, 0.0), ti(n, 0.0);
    std::copy(signal.begin(), signal.end(), sr.begin());
    std::copy(sound.begin(), sound.end(), tr.begin());
    Fft(sr, si, false);
    Fft(tr, ti, false);
    for (std::size_t k = 0; k < n; ++k) {  // signal times the sound's conjugate
        const double re = sr[k] * tr[k] + si[k] * ti[k];
        const double im = si[k] * tr[k] - sr[k] * ti[k];
        sr[k] = re;
        si[k] = im;
    }
    Fft(sr, si, true);
    std::vector<double> out(signal.size());
    // Divides by n here because the inverse transform leaves that out. Lags past the signal's end
    // are dropped.
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = sr[k] / static_cast<double>(n);
    return out;
}

}  // namespace

std::vector<float> RenderAsMixed(const engine::AudioClip& clip, int rate, int channels, double clipFrame,
                                 std::int64_t frames) {
    if (frames <= 0) {
        // Converts what is left of the clip to output frames, rounding up so the last part frame
        // is kept: 22050 frames at 44100 Hz become 24000 at 48000 Hz. A start past the clip's end
        // gives zero frames.
        const double left = std::max(0.0, static_cast<double>(clip.samples()) - clipFrame);
        frames = static_cast<std::int64_t>(std::ceil(left * rate / clip.frequency()));
    }
    engine::Mixer mixer(rate, channels);
    const engine::VoiceId voice = mixer.Add();
    // The mixer keeps the clip alive through a shared pointer; this one borrows the caller's.
    mixer.SetClip(voice, std::shared_ptr<const engine::AudioClip>(&clip, [](const engine::AudioClip*) {}));
    // The mixer takes the position in seconds, hence the division by the clip's own rate and not
    // the output's.
    mixer.SetPosition(voice, clipFrame / clip.frequency());
    mixer.Play(voice);
    std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    constexpr int kBlock = 4096;
    for (std::int64_t done = 0; done < frames; done += kBlock) {
        const int block = static_cast<int>(std::min<std::int64_t>(kBlock, frames - done));
        mixer.Render(out.data() + done * channels, block);
    }
    mixer.SetClip(voice, nullptr);  // let go of the borrowed clip before the mixer goes
    return out;
}

std::vector<float> ToMono(std::span<const float> interleaved, int channels) {
    if (channels <= 0) throw std::invalid_argument("a recording needs at least one channel");
    // Samples that do not fill a whole frame are dropped: 7 stereo samples give 3 frames.
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += interleaved[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

double RemoveMusic(std::vector<float>& recording, int channels, std::span<const float> music, std::int64_t startFrame,
                   int blockFrames) {
    if (channels <= 0 || blockFrames <= 0) throw std::invalid_argument("channels and block frames must be above 0");
    const auto ch = static_cast<std::int64_t>(channels);
    const std::int64_t recordingFrames = static_cast<std::int64_t>(recording.size()) / ch;
    // The work stops where the recording or the music ends, whichever is first. A negative
    // `startFrame` means the music began before the recording, so its head is skipped.
    const std::int64_t musicEnd = std::min(recordingFrames, startFrame + static_cast<std::int64_t>(music.size()) / ch);
    const std::int64_t first = std::max<std::int64_t>(startFrame, 0);
    double before = 0.0, after = 0.0;
    // Rounds down to the block grid, which counts from the recording's start. Music starting at
    // frame 1000 with blocks of 256 begins at block 768, and `from` then limits that block to
    // frames 1000 to 1023.
    for (std::int64_t block = first / blockFrames * blockFrames; block < musicEnd; block += blockFrames) {
        const std::int64_t from = std::max(block, first), to = std::min(block + blockFrames, musicEnd);
        double cross = 0.0, power = 0.0;
        for (std::int64_t i = from * ch; i < to * ch; ++i) {
            const double m = music[static_cast<std::size_t>(i - startFrame * ch)];
            cross += recording[static_cast<std::size_t>(i)] * m;
            power += m * m;
        }
        // The gain that leaves the least energy in this block, shared by all its channels. Where
        // the music is silent it is 0, which leaves the recording as it was and avoids dividing by
        // zero.
        const double gain = power > 0.0 ? cross / power : 0.0;
        for (std::int64_t i = from * ch; i < to * ch; ++i) {
            float& r = recording[static_cast<std::size_t>(i)];
            before += static_cast<double>(r) * r;
            r -= static_cast<float>(gain * music[static_cast<std::size_t>(i - startFrame * ch)]);
            after += static_cast<double>(r) * r;
        }
    }
    // A result near 0 means the music explained almost everything, near 1 that it matched little.
    // It is also 0 when nothing overlapped or the recording was silent there, so 0 alone does not
    // prove a match.
    return before > 0.0 ? after / before : 0.0;
}

void RemoveSound(std::vector<float>& recording, int channels, std::span<const float> sound, std::int64_t startFrame,
                 float gain, std::int64_t frames) {
    if (channels <= 0) throw std::invalid_argument("a recording needs at least one channel");
    const auto ch = static_cast<std::int64_t>(channels);
    std::int64_t length = static_cast<std::int64_t>(sound.size()) / ch;
    // `frames` can only shorten the sound, never extend it past its own samples.
    if (frames > 0) length = std::min(length, frames);
    const std::int64_t end = std::min(static_cast<std::int64_t>(recording.size()) / ch, startFrame + length);
    for (std::int64_t i = std::max<std::int64_t>(startFrame, 0) * ch; i < end * ch; ++i)
        recording[static_cast<std::size_t>(i)] -= gain * sound[static_cast<std::size_t>(i - startFrame * ch)];
}

std::vector<Onset> FindOnsets(std::span<const float> signal, std::span<const float> sound,
                              const OnsetSearchSettings& settings) {
    if (signal.empty() || sound.empty()) return {};
    double soundEnergy = 0.0;
    for (float s : sound) soundEnergy += static_cast<double>(s) * s;
    // A silent sound has no shape to match, and its zero energy would end up in the divisor below.
    if (soundEnergy <= 0.0) return {};
    const std::vector<double> cross = CrossCorrelation(signal, sound);

    // The signal's energy under the sound at each lag, from running sums.
    std::vector<double> prefix(signal.size() + 1, 0.0);
    // `prefix[i]` is the energy of the first i samples, so the energy under any window is one
    // subtraction, whatever the sound's length.
    for (std::size_t i = 0; i < signal.size(); ++i) prefix[i + 1] = prefix[i] + static_cast<double>(signal[i]) * signal[i];
    // Below this the window is the float rounding of silence, not a sound.
    const double silence = 1e-10 * static_cast<double>(sound.size());
    std::vector<double> score(signal.size(), 0.0);
    for (std::size_t k = 0; k < signal.size(); ++k) {
        const double energy = prefix[std::min(signal.size(), k + sound.size())] - prefix[k];
        // Dividing by both energies makes the score independent of loudness: a copy at half volume
        // still scores 1. Windows at or under the silence floor keep score 0, so rounding noise
        // cannot pass for a match.
        if (energy > silence) score[k] = cross[k] / std::sqrt(energy * soundEnergy);
    }

    std::vector<Onset> candidates;
    for (std::size_t k = 0; k < score.size(); ++k) {
        if (score[k] < settings.threshold) continue;
        // Keeps local peaks only. On a level top the last frame wins, because a left neighbour may
        // be equal but a right one must be lower: 0.6, 0.8, 0.8, 0.7 gives the third.
        if (k > 0 && score[k - 1] > score[k]) continue;
        if (k + 1 < score.size() && score[k + 1] >= score[k]) continue;
        candidates.push_back({static_cast<std::int64_t>(k), score[k]});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Onset& a, const Onset& b) { return a.score > b.score; });
    const std::int64_t separation =
        settings.minSeparation > 0 ? settings.minSeparation : std::max<std::int64_t>(1, static_cast<std::int64_t>(sound.size()));
    std::vector<Onset> kept;
    // Takes the best score first, so a weaker peak can never push out a stronger one. With a
    // separation of 100, peaks at 100 (0.9), 150 (0.8) and 220 (0.7) leave 100 and 220. A distance
    // of exactly the separation is allowed.
    for (const Onset& c : candidates) {
        const bool near = std::any_of(kept.begin(), kept.end(),
                                      [&](const Onset& k) { return std::abs(k.frame - c.frame) < separation; });
        if (!near) kept.push_back(c);
    }
    std::sort(kept.begin(), kept.end(), [](const Onset& a, const Onset& b) { return a.frame < b.frame; });
    return kept;
}

}  // namespace rr::tool

/*
 * Wraps a soxr stream that takes interleaved float audio in pieces and appends the converted
 * samples to a vector the caller owns. Push may be called repeatedly and Finish ends the input,
 * since soxr keeps back part of what it is fed until it is flushed. Both update running frame
 * totals, from which Finish works out how much to cut or pad. Resample runs the same sequence over
 * one whole buffer. Failures reported by soxr are thrown as AudioError.
 */
#include "engine/audio/Resampler.h"

#include "engine/audio/AudioClip.h"

#include <soxr.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {
soxr_t Handle(void* p) { return static_cast<soxr_t>(p); }
}  // namespace

Resampler::Resampler(int channels, int fromFrequency, int toFrequency)
    : channels_(channels), from_(fromFrequency), to_(toFrequency) {
    if (channels <= 0 || fromFrequency <= 0 || toFrequency <= 0)
        throw AudioError("a resampler needs channels and rates above 0");
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(fromFrequency, toFrequency, static_cast<unsigned>(channels), &error, &io, &quality, nullptr);
    // The destructor does not run when a constructor throws; soxr_create returns null on failure,
    // so nothing is left to free.
    if (error) throw AudioError(std::string("the resampler cannot start: ") + error);
}

Resampler::~Resampler() { soxr_delete(Handle(soxr_)); }

std::size_t Resampler::OutputFrames(std::size_t inputFrames, int fromFrequency, int toFrequency) {
    const auto from = static_cast<unsigned long long>(fromFrequency);
    // Adding half the divisor rounds to nearest: 7 frames from 44100 to 48000 give (336000 +
    // 22050) / 44100 = 8. The product is formed in unsigned long long because it would soon
    // overflow an int.
    return static_cast<std::size_t>((inputFrames * static_cast<unsigned long long>(toFrequency) + from / 2) / from);
}

void Resampler::Push(std::span<const float> input, std::vector<float>& output) {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t frames = input.size() / channels;
    // Finish rounds this total once. Rounding each piece would drift: two pushes of 7 frames would
    // make 8 + 8 = 16, but 14 frames make 15.
    framesIn_ += frames;
    std::size_t fed = 0;
    // soxr may hold input back; room for what the input makes plus the filter's latency.
    const std::size_t room = OutputFrames(frames, from_, to_) + 1024;
    while (true) {
        const std::size_t at = output.size();
        output.resize(at + room * channels);
        std::size_t used = 0, made = 0;
        const soxr_error_t error = soxr_process(Handle(soxr_), input.data() + fed * channels, frames - fed, &used,
                                                output.data() + at, room, &made);
        if (error) throw AudioError(std::string("resampling failed: ") + error);
        output.resize(at + made * channels);
        framesOut_ += made;
        fed += used;
        // A completely filled buffer may mean soxr has more ready, so the loop goes round again
        // even when all input is taken.
        if (fed >= frames && made < room) break;
    }
}

void Resampler::Finish(std::vector<float>& output) {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t wanted = OutputFrames(framesIn_, from_, to_);
    constexpr std::size_t kRoom = 4096;
    while (framesOut_ < wanted) {
        const std::size_t at = output.size();
        output.resize(at + kRoom * channels);
        std::size_t made = 0;
        // No input: soxr flushes what it holds.
        const soxr_error_t error = soxr_process(Handle(soxr_), nullptr, 0, nullptr, output.data() + at, kRoom, &made);
        if (error) throw AudioError(std::string("resampling failed: ") + error);
        output.resize(at + made * channels);
        framesOut_ += made;
        if (made == 0) break;
    }
    // Exactly the length promised: trim the filter's overhang, pad a short tail with silence.
    const std::size_t extra = framesOut_ > wanted ? framesOut_ - wanted : 0;
    // The min keeps the unsigned subtraction from wrapping when the caller has already emptied
    // `output` of earlier frames.
    output.resize(output.size() - std::min(output.size(), extra * channels));
    if (framesOut_ < wanted) output.resize(output.size() + (wanted - framesOut_) * channels, 0.0f);
    // With the total set to the target, a repeated Finish adds and trims nothing.
    framesOut_ = wanted;
}

std::vector<float> Resampler::Resample(std::span<const float> input, int channels, int fromFrequency,
                                       int toFrequency) {
    // Constructed before the division by `channels` below, so a count of 0 throws here first.
    Resampler resampler(channels, fromFrequency, toFrequency);
    std::vector<float> output;
    output.reserve((OutputFrames(input.size() / static_cast<std::size_t>(channels), fromFrequency, toFrequency) + 1) *
                   static_cast<std::size_t>(channels));
    resampler.Push(input, output);
    resampler.Finish(output);
    return output;
}

}  // namespace engine

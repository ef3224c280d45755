#pragma once
// Resampler: converts interleaved float audio from one rate to another through libsoxr's very high
// quality filter (images and aliases far below what 16 bits hold), so a clip whose rate is not
// the output's is converted once, when it is loaded or decoded, instead of by the mixer's linear
// interpolation on every block. Used whole (Resample) or a piece at a time (Push, Finish) by a
// clip decoded as it plays. The output has exactly OutputFrames(input frames) frames.
// Does not: change the channel count, or run on the audio thread (it allocates).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Resampler {
public:
    Resampler(int channels, int fromFrequency, int toFrequency);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    /// Frames that `inputFrames` frames become: rounded to the nearest frame.
    static std::size_t OutputFrames(std::size_t inputFrames, int fromFrequency, int toFrequency);
    /// The whole of `input` (interleaved) at the new rate.
    static std::vector<float> Resample(std::span<const float> input, int channels, int fromFrequency,
                                       int toFrequency);

    /// Feeds `input` (whole frames) and appends what comes out to `output`.
    void Push(std::span<const float> input, std::vector<float>& output);
    /// Ends the input: appends the filter's tail to `output`, up to the frames that all the input
    /// makes (cut or padded with silence to exactly that).
    void Finish(std::vector<float>& output);

private:
    void* soxr_ = nullptr;  // soxr_t; soxr.h stays in the source file
    int channels_;
    int from_;
    int to_;
    std::size_t framesIn_ = 0;
    std::size_t framesOut_ = 0;
};

}  // namespace engine

#include "engine/audio/VirtualAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

VirtualAudioDevice::VirtualAudioDevice(int frequency, int channels) : AudioDevice(frequency, channels) {}

double VirtualAudioDevice::HeardFramesOfLastBlock() const { return std::numeric_limits<double>::infinity(); }

void VirtualAudioDevice::BeginFrame(double unscaledDeltaSeconds) {
    if (!(unscaledDeltaSeconds > 0.0)) return;
    const std::scoped_lock lock(mutex_);
    const double stalled = std::min(stallLeft_, unscaledDeltaSeconds);
    stallLeft_ -= stalled;
    owedFrames_ += (unscaledDeltaSeconds - stalled) * clockRate_ * mixer_.frequency();
    // A frame of 1/60 s at 48 kHz is 800 frames less a rounding error: it must not lose one.
    auto frames = static_cast<std::int64_t>(std::floor(owedFrames_ + 1e-6));
    if (frames <= 0) return;
    owedFrames_ -= static_cast<double>(frames);
    framesAdvanced_ += frames;
    const auto channels = static_cast<std::size_t>(mixer_.channels());
    // Rendered in pieces so one very long frame stays within the mixer's int frame count.
    constexpr std::int64_t kPiece = 1 << 16;
    while (frames > 0) {
        const auto piece = static_cast<int>(std::min(frames, kPiece));
        if (capture_) {
            // What is captured is heard: the clock waits for the decoder rather than hold a voice,
            // so a capture is the same on every run however fast decoding goes.
            mixer_.AwaitDecoded(piece);
            const std::size_t at = captured_.size();
            captured_.resize(at + static_cast<std::size_t>(piece) * channels);
            mixer_.Render(captured_.data() + at, piece);
        } else {
            mixer_.Render(nullptr, piece);
        }
        frames -= piece;
    }
}

}  // namespace engine

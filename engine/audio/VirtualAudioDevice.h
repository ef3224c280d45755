#pragma once
// VirtualAudioDevice: an audio output with no hardware, driven by the frame clock. Each BeginFrame
// moves every playing voice on by the frame's unscaled time, in whole output frames (the fraction
// left over carries into the next frame), so positions are the same on every run: at 48 kHz and
// 1/60 s frames a clip played from 0 reads exactly k/60 s after k frames.
// With capture on it really mixes those frames into a buffer that tests read; with capture off it
// only moves positions, which costs next to nothing. The engine's default device.

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

class VirtualAudioDevice final : public AudioDevice {
public:
    explicit VirtualAudioDevice(int frequency = 48000, int channels = 2);

    std::string_view name() const override { return "virtual"; }
    void BeginFrame(double unscaledDeltaSeconds) override;

    /// On: frames from now on are mixed into captured(). Off (the default): positions only.
    void SetCapture(bool on) { capture_ = on; }
    bool capturing() const { return capture_; }
    /// The mix of every frame advanced while capturing, interleaved, channels() samples per frame.
    const std::vector<float>& captured() const { return captured_; }
    void ClearCapture() { captured_.clear(); }
    /// Output frames the clock has moved on since the device was made.
    std::int64_t framesAdvanced() const { return framesAdvanced_; }

protected:
    /// Every block is heard in full the moment it is mixed.
    double HeardFramesOfLastBlock() const override;

private:
    bool capture_ = false;
    std::vector<float> captured_;
    double owedFrames_ = 0.0;  // output frames the clock owes, below one frame after each BeginFrame
    std::int64_t framesAdvanced_ = 0;
};

}  // namespace engine

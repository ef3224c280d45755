#pragma once
// VirtualAudioDevice: an audio output with no hardware, driven by the frame clock. Each BeginFrame
// moves every playing voice on by the frame's unscaled time, in whole output frames (the fraction
// left over carries into the next frame), so positions are the same on every run: at 48 kHz and
// 1/60 s frames a clip played from 0 reads exactly k/60 s after k frames.
// With capture on it really mixes those frames into a buffer that tests read; with capture off it
// only moves positions, which costs next to nothing. The engine's default device.
// For tests its clock can run fast or slow against the frame clock, or stand still for a while, as
// a sound card's crystal or a stalled driver would: the music then parts from the game's clock.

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
    /// Device seconds per frame-clock second (1 by default): 1.02 plays 2% fast, 0.98 2% slow.
    void SetClockRate(double rate) { clockRate_ = rate > 0.0 ? rate : 0.0; }
    double clockRate() const { return clockRate_; }
    /// The clock stands still for the next `seconds` of frame time, then goes on from where it stood.
    void Stall(double seconds) { stallLeft_ = seconds > 0.0 ? seconds : 0.0; }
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
    double clockRate_ = 1.0;
    double stallLeft_ = 0.0;  // frame-clock seconds the clock still stands still
};

}  // namespace engine

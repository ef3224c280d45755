#pragma once
// SdlAudioDevice: the real output, an SDL2 audio device (float32 stereo) that mixes on SDL's
// callback thread. The callback moves the voices on as it mixes, under the device's lock, without
// allocating. Between callbacks a voice's position moves on with the wall clock from the start of
// the last block, never past the end of that block: the reading rises steadily while playing and
// is never ahead of what the device has taken, so a music clock follows what the player hears;
// the output's latency (the block queued behind the one playing) is taken off.
// SDL stays inside the source file.
// Does not: pick an output by name, reopen a lost device, or record.

#include "engine/audio/AudioDevice.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct SdlAudioSettings {
    int frequency = 48000;   ///< Hz; SDL converts if the hardware runs at another rate
    int bufferFrames = 512;  ///< frames per callback asked for, about 11 ms at 48 kHz
    /// Output frames between a block's mixing and its being heard. By default one block for a
    /// driver that plays to hardware (SDL mixes the next block while the one before plays), none for
    /// SDL's disk and dummy drivers, which hand each block on as it is mixed.
    std::optional<int> outputLatencyFrames;
};

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the system's default output through the driver SDL picks (SDL_AUDIODRIVER chooses
    /// one). Null when SDL audio cannot open, with the reason in `error`; use a
    /// VirtualAudioDevice then.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error, const SdlAudioSettings& settings = {});

    /// Only Open makes devices.
    class Key {
        friend class SdlAudioDevice;
        Key() = default;
    };
    explicit SdlAudioDevice(Key);
    /// Closes the device (waiting for a callback in progress) before the voices go.
    ~SdlAudioDevice() override;

    /// "SDL " and the driver's name.
    std::string_view name() const override { return name_; }
    /// Mixing runs on SDL's thread; a frame only checks that the device still runs.
    void BeginFrame(double unscaledDeltaSeconds) override;
    /// Frames per callback the device settled on.
    int bufferFrames() const { return bufferFrames_; }
    /// Output frames taken off the played position for the output's latency.
    int outputLatencyFrames() const { return latencyFrames_; }

protected:
    double HeardFramesOfLastBlock() const override;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t deviceId_ = 0;  // SDL_AudioDeviceID; 0 while not open
    bool subsystemStarted_ = false;
    bool reportedStop_ = false;
    std::string name_ = "SDL";
    int bufferFrames_ = 0;
    int latencyFrames_ = 0;
    // Written by the callback under the lock.
    std::chrono::steady_clock::time_point lastBlockTime_;
    int lastBlockFrames_ = 0;
};

}  // namespace engine

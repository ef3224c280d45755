/*
 * Opens an SDL output, mixes into it from SDL's callback and estimates how much of the last block
 * has been heard. Open builds the device step by step, then unpauses it, after which Callback
 * fills each buffer and notes when the block began and how long it is. HeardFramesOfLastBlock
 * turns those two notes into a position, and BeginFrame only watches for a stopped device. mixer_
 * and the block notes are shared between threads under mutex_.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

SdlAudioDevice::SdlAudioDevice(Key) : AudioDevice(kOutputFrequency, 2) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closed before the subsystem quits; both guards let a device that Open abandoned halfway undo
    // only the steps it reached.
    if (deviceId_ != 0) SDL_CloseAudioDevice(deviceId_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error, const SdlAudioSettings& settings) {
    auto device = std::make_unique<SdlAudioDevice>(Key{});
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio cannot start: ") + SDL_GetError();
        return nullptr;
    }
    device->subsystemStarted_ = true;  // from here the destructor undoes what was done

    SDL_AudioSpec want{};
    want.freq = settings.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // The clamp also keeps the value within Uint16: a request for 100000 frames gives 8192 instead
    // of wrapping to 34464.
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware takes; only the buffer size may differ. The rate stays
    // the one asked for: clips are made at it, so the mixer reads them as they are.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        error = std::string("no SDL audio output could be opened: ") + SDL_GetError();
        return nullptr;
    }
    device->deviceId_ = id;  // opened paused: no callback runs before the format is set below
    {
        const std::scoped_lock lock(device->mutex_);
        device->mixer_.SetFormat(have.freq, have.channels);
    }
    device->bufferFrames_ = have.samples;
    const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    if (!driver.empty()) device->name_ = "SDL " + driver;
    const bool handsOnAtOnce = driver == "disk" || driver == "dummy";
    device->latencyFrames_ = std::max(0, settings.outputLatencyFrames.value_or(handsOnAtOnce ? 0 : have.samples));
    // Unpausing comes last because the callback may run from here on, and name_, bufferFrames_ and
    // latencyFrames_ are written without the lock.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    // Taken before the lock, so neither waiting for it nor the mixing time shifts the block's
    // start.
    const auto now = std::chrono::steady_clock::now();
    const std::scoped_lock lock(device.mutex_);
    const int frameBytes = static_cast<int>(sizeof(float)) * device.mixer_.channels();
    const int frames = bytes / frameBytes;
    device.mixer_.Render(reinterpret_cast<float*>(stream), frames);
    const int used = frames * frameBytes;
    // Silences a trailing partial frame: in stereo a frame is 8 bytes, so 4100 bytes give 512
    // frames and 4 zeroed bytes.
    if (used < bytes) std::memset(stream + used, 0, static_cast<std::size_t>(bytes - used));
    device.lastBlockTime_ = now;
    device.lastBlockFrames_ = frames;
}

// Negative while the block still waits behind the latency: 4 ms into a 512-frame block at 48 kHz
// with 512 frames of latency gives 192 - 512 = -320. Takes no lock itself, so the caller must hold
// mutex_.
double SdlAudioDevice::HeardFramesOfLastBlock() const {
    if (lastBlockFrames_ == 0) return 0.0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastBlockTime_).count();
    return std::min(std::max(elapsed, 0.0) * mixer_.frequency(), static_cast<double>(lastBlockFrames_)) - latencyFrames_;
}

void SdlAudioDevice::BeginFrame(double) {
    if (reportedStop_ || deviceId_ == 0) return;
    if (SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_STOPPED) {
        reportedStop_ = true;
        Log::Error(name_ + ": the audio device stopped (unplugged?); sound and music positions stand still");
    }
}

}  // namespace engine

#pragma once
// AudioDevice: where the engine's sound goes. It owns the voices (one per AudioSource) and mixes
// them through the shared Mixer; a backend decides when mixing happens and how much of it has been
// heard. The engine calls BeginFrame once per frame, right after its clock advances.
// Every voice call takes the device's lock for a moment: a backend may mix on its own thread.

#include "engine/audio/Mixer.h"

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Which backend this is ("virtual", "SDL pulseaudio", ...).
    virtual std::string_view name() const = 0;
    /// Output frames per second, Hz.
    int frequency() const;
    /// Output channels, interleaved.
    int channels() const;
    /// Once per engine frame, with the frame's unscaled seconds.
    virtual void BeginFrame(double unscaledDeltaSeconds) = 0;

    // ---- voices ----
    VoiceId AddVoice();
    void RemoveVoice(VoiceId id);
    int voiceCount() const;
    /// Moves every voice of `other` here, ids, clips and positions unchanged (a device switch).
    void TakeVoicesFrom(AudioDevice& other);

    void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    void Play(VoiceId id);
    void Pause(VoiceId id);
    void UnPause(VoiceId id);
    void Stop(VoiceId id);
    /// Seconds into the clip, clamped to the clip.
    void SetPosition(VoiceId id, double seconds);
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    VoiceState State(VoiceId id) const;
    /// Seconds into the clip of what has been heard (see Mixer::Position).
    double Position(VoiceId id) const;

    // ---- what the output played, for checking a recording of it (see Mixer::VoiceStart) ----
    /// Output frames mixed since the device opened.
    std::int64_t framesMixed() const;
    /// Keeps up to `capacity` voice starts from now on.
    void RecordVoiceStarts(std::size_t capacity);
    /// The starts kept since the last call, in output order.
    std::vector<VoiceStart> TakeVoiceStarts();

protected:
    AudioDevice(int frequency, int channels) : mixer_(frequency, channels) {}

    /// Output frames of the last mixed block that have been heard by now; called under the lock.
    virtual double HeardFramesOfLastBlock() const = 0;

    /// Guards mixer_ and whatever state a backend's mixing thread shares.
    mutable std::mutex mutex_;
    Mixer mixer_;
};

}  // namespace engine

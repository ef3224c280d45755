/*
 * Puts one lock around the mixer: the voice calls take mutex_, hand their arguments to mixer_ and
 * return its answer, so a backend mixing on its own thread never meets a half-made change. The
 * second part is the engine's side, which makes a virtual device on first use and can later swap
 * in another, carrying the voices over.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Engine.h"

#include <utility>

namespace engine {

int AudioDevice::frequency() const {
    const std::scoped_lock lock(mutex_);
    return mixer_.frequency();
}

int AudioDevice::channels() const {
    const std::scoped_lock lock(mutex_);
    return mixer_.channels();
}

VoiceId AudioDevice::AddVoice() {
    const std::scoped_lock lock(mutex_);
    return mixer_.Add();
}

// A clip let go of here may be the last reference: it is freed after the lock is released, so a
// mixing thread never waits for the memory to go back.
void AudioDevice::RemoveVoice(VoiceId id) {
    // Declared before the lock because locals are destroyed in reverse order: the mutex is
    // released first, then the clip. Swapping the two lines would free the clip under the lock.
    std::shared_ptr<const AudioClip> released;
    const std::scoped_lock lock(mutex_);
    released = mixer_.Remove(id);
}

int AudioDevice::voiceCount() const {
    const std::scoped_lock lock(mutex_);
    return mixer_.voiceCount();
}

void AudioDevice::TakeVoicesFrom(AudioDevice& other) {
    // Locking the same mutex twice below would be undefined behaviour, so a transfer to itself
    // leaves early.
    if (&other == this) return;
    // Taking both mutexes in one scoped_lock avoids deadlock when two devices take from each other
    // at once.
    const std::scoped_lock lock(mutex_, other.mutex_);
    mixer_.TakeVoices(other.mixer_);
}

void AudioDevice::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::shared_ptr<const AudioClip> released;
    const std::scoped_lock lock(mutex_);
    released = mixer_.SetClip(id, std::move(clip));
}

void AudioDevice::Play(VoiceId id) {
    const std::scoped_lock lock(mutex_);
    mixer_.Play(id);
}

void AudioDevice::Pause(VoiceId id) {
    const std::scoped_lock lock(mutex_);
    mixer_.Pause(id);
}

void AudioDevice::UnPause(VoiceId id) {
    const std::scoped_lock lock(mutex_);
    mixer_.UnPause(id);
}

void AudioDevice::Stop(VoiceId id) {
    const std::scoped_lock lock(mutex_);
    mixer_.Stop(id);
}

void AudioDevice::SetPosition(VoiceId id, double seconds) {
    const std::scoped_lock lock(mutex_);
    mixer_.SetPosition(id, seconds);
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
    const std::scoped_lock lock(mutex_);
    mixer_.SetVolume(id, volume);
}

void AudioDevice::SetLoop(VoiceId id, bool loop) {
    const std::scoped_lock lock(mutex_);
    mixer_.SetLoop(id, loop);
}

VoiceState AudioDevice::State(VoiceId id) const {
    const std::scoped_lock lock(mutex_);
    return mixer_.state(id);
}

double AudioDevice::Position(VoiceId id) const {
    const std::scoped_lock lock(mutex_);
    // The backend's override runs with mutex_ held and must not lock it again, as std::mutex is
    // not recursive.
    return mixer_.Position(id, HeardFramesOfLastBlock());
}

std::int64_t AudioDevice::framesMixed() const {
    const std::scoped_lock lock(mutex_);
    return mixer_.framesRendered();
}

void AudioDevice::RecordVoiceStarts(std::size_t capacity) {
    const std::scoped_lock lock(mutex_);
    mixer_.RecordStarts(capacity);
}

std::vector<VoiceStart> AudioDevice::TakeVoiceStarts() {
    const std::scoped_lock lock(mutex_);
    return mixer_.TakeStarts();
}

// ---- the engine's device ----

// Made by the engine's constructor (see Engine::Engine).
AudioDevice& Engine::audio() {
    if (!audio_) {
        audio_ = AdoptModule<AudioDevice>(std::make_unique<VirtualAudioDevice>());
        // Registered only with the first device. The hook looks up audio_ on each run, so it
        // drives whichever device is current after a swap.
        AddFrameHook(FramePhase::Clock, [this] { audio_->BeginFrame(time_.unscaledDeltaTime); });
    }
    return *audio_;
}

void Engine::SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<VirtualAudioDevice>();
    // The voices move while audio_ still refers to the old device. Ids are kept, so sources go on
    // using the voice_ they hold.
    device->TakeVoicesFrom(audio());
    audio_ = AdoptModule(std::move(device));
}

}  // namespace engine

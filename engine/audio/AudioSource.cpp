/*
 * Keeps clip, volume and loop in the source itself and mirrors them to a voice on the engine's
 * device. Until Awake there is no voice, so setters only store their values and Awake hands them
 * over; from then on the device holds the play state and position. After OnDestroy the source
 * falls back to its stored fields.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// voice_ and startTime_ are left at their defaults, -1 and 0, so two sources never share a voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), loop_(other.loop_) {}

AudioDevice& AudioSource::device() const { return gameObject().engine().audio(); }

void AudioSource::Awake() {
    AudioDevice& audio = device();
    voice_ = audio.AddVoice();
    audio.SetClip(voice_, clip_);
    audio.SetVolume(voice_, volume_);
    audio.SetLoop(voice_, loop_);
    // Comes after SetClip, because the position is clamped to the clip the voice holds.
    audio.SetPosition(voice_, startTime_);
}

void AudioSource::OnDisable() {
    if (hasVoice()) device().Stop(voice_);
}

void AudioSource::OnDestroy() {
    if (!hasVoice()) return;
    device().RemoveVoice(voice_);
    // Makes hasVoice() false, so later calls no longer reach the device with a removed id.
    voice_ = -1;
    startTime_ = 0.0f;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    // A clip decoded on demand decodes here, on the main thread, never in the audio callback.
    if (clip_) clip_->Prepare();
    // A start time kept for the previous clip could lie past the end of this one.
    startTime_ = 0.0f;
    if (hasVoice()) device().SetClip(voice_, clip_);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    if (!hasVoice() || !isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "' cannot play while disabled or inactive");
        return;
    }
    device().Play(voice_);
}

void AudioSource::Pause() {
    if (hasVoice()) device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (hasVoice() && isActiveAndEnabled()) device().UnPause(voice_);
}

void AudioSource::Stop() {
    startTime_ = 0.0f;
    if (hasVoice()) device().Stop(voice_);
}

bool AudioSource::isPlaying() const { return hasVoice() && device().State(voice_) == VoiceState::Playing; }

float AudioSource::time() const {
    return hasVoice() ? static_cast<float>(device().Position(voice_)) : startTime_;
}

double AudioSource::preciseTime() const { return hasVoice() ? device().Position(voice_) : startTime_; }

void AudioSource::SetTime(float seconds) {
    if (hasVoice()) {
        device().SetPosition(voice_, seconds);
        return;
    }
    // No voice yet: keep it for Awake, clamped the way the voice would clamp it.
    const float length = clip_ ? clip_->length() : 0.0f;
    // NaN is caught first because std::clamp would pass it through. With a 3 second clip, 5 is
    // stored as 3; with no clip the length is 0, so the result is 0.
    startTime_ = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
}

void AudioSource::setVolume(float volume) {
    // 1.5 becomes 1 and -0.2 becomes 0. NaN would survive the clamp and spoil the mixed samples,
    // so it counts as silence.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (hasVoice()) device().SetVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (hasVoice()) device().SetLoop(voice_, loop_);
}

}  // namespace engine

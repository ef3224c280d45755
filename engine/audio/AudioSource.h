#pragma once
// AudioSource: plays one clip through the engine's audio device. Each source owns a voice there
// from Awake to OnDestroy (a copy made by Instantiate gets a voice of its own); disabling the
// source or deactivating its object stops it.
//   Play     from the current position (0, or where SetTime put it); no effect while playing
//   Pause    holds the position; UnPause (or Play) goes on from there
//   Stop     back to 0
// Without loop a source that reaches the end of its clip stops and reads 0, as after Stop; with
// loop it wraps. time() is what the device has played, cheap enough to read every frame.

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioClip;
class AudioDevice;

class AudioSource final : public Component {
    RR_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    /// Clip, volume and loop; the copy is stopped at 0 and gets its own voice when it wakes.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Stops playback and puts the position back to 0 (also when it is the same clip).
    void setClip(std::shared_ptr<const AudioClip> clip);

    /// Needs a clip and an active, enabled source; otherwise logs a warning and does nothing.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;

    /// Seconds into the clip.
    float time() const;
    /// The same in double, to the output frame: what a clock that runs for minutes reads.
    double preciseTime() const;
    /// Seconds into the clip, clamped to [0, clip length]; in any state, and the position a later
    /// Play starts from.
    void SetTime(float seconds);

    /// Gain in [0, 1]; values outside are clamped (a fade that subtracts every frame ends at 0).
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioDevice& device() const;
    bool hasVoice() const { return voice_ >= 0; }

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    float startTime_ = 0.0f;  // seconds; the position while there is no voice yet
    VoiceId voice_ = -1;      // on the engine's device, from Awake to OnDestroy
};

}  // namespace engine

#pragma once
// Mixer: the voices of an audio device and the code that mixes them. Every device runs this same
// code, so positions move the same way on each. Not thread-safe: the device guards it.
//
// A voice's position is kept in clip frames as a double, so it never drifts however long it plays.
// Render moves each playing voice on by the output frames it mixed, converted to clip frames; a
// voice that reaches the end of its clip wraps when looping, else stops and goes back to 0.
// For a device that is read between blocks, Position() can report part of the last block: the voice
// as it was when the block began plus what has been heard of it, never more than the block itself.
// A streamed clip (ClipStream) is read only where decoded: the voice holds where decoding is behind.
// On request it keeps a log of where sounds began in the output (VoiceStart), for checking a
// recording of the output against what the game played; off until RecordStarts.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class ClipStream;

enum class VoiceState : std::uint8_t { Stopped, Playing, Paused };

/// Index of a voice in its mixer; stays valid until removed, and when the voices move to another device.
using VoiceId = int;

/// Where a sound began in the output: a Play of a stopped voice, noted when its first sample was
/// mixed (a pause before that only delays it).
struct VoiceStart {
    VoiceId voice = -1;
    const AudioClip* clip = nullptr;  ///< which clip it played, for telling sounds apart only
    std::int64_t outputFrame = 0;     ///< output frames rendered before its first sample
    double clipFrame = 0.0;           ///< the clip frame that first sample was read at
    float volume = 1.0f;              ///< the voice's gain then
};

class Mixer {
public:
    /// Output format: frames per second and interleaved channels per frame.
    Mixer(int frequency, int channels);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Changes the output format (before mixing starts: voices keep their clip positions).
    void SetFormat(int frequency, int channels);

    VoiceId Add();
    /// Returns the clip the voice held, so the caller can let go of it outside its lock.
    std::shared_ptr<const AudioClip> Remove(VoiceId id);
    /// Voices added and not removed.
    int voiceCount() const { return static_cast<int>(voices_.size() - free_.size()); }
    /// Takes over every voice of `other`, ids unchanged; this mixer must have none.
    void TakeVoices(Mixer& other);

    /// Stops the voice and puts it at 0. Returns the clip it held before (see Remove).
    std::shared_ptr<const AudioClip> SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    /// Plays from the current position; a playing voice, or one without a clip, is left alone.
    void Play(VoiceId id);
    /// A playing voice holds its position.
    void Pause(VoiceId id);
    /// A paused voice plays on; others are left alone.
    void UnPause(VoiceId id);
    /// Stopped, at 0.
    void Stop(VoiceId id);
    /// Seconds into the clip, clamped to [0, clip length]; any state.
    void SetPosition(VoiceId id, double seconds);
    /// Gain in [0, 1].
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);

    VoiceState state(VoiceId id) const;
    /// Seconds into the clip once `heardFrames` output frames of the last block have been heard;
    /// negative for a device whose output lags its mixing: back into the block before.
    double Position(VoiceId id, double heardFrames) const;
    /// Seconds into the clip, all of the last block heard.
    double Position(VoiceId id) const;

    /// Output frames rendered so far (mixed or only moved on).
    std::int64_t framesRendered() const { return framesRendered_; }
    /// Keeps up to `capacity` VoiceStarts from now on (0: none); starts beyond it are counted in
    /// droppedStarts. Allocates: call it outside the mixing thread's time.
    void RecordStarts(std::size_t capacity);
    /// The starts kept since the last call; the log is then empty with the same capacity.
    std::vector<VoiceStart> TakeStarts();
    int droppedStarts() const { return droppedStarts_; }

    /// Mixes `frames` output frames of every playing voice into `out` (interleaved, overwritten,
    /// each sample clamped to [-1, 1]) and moves the voices on. With `out` null only moves them.
    /// Never allocates, never frees a clip, never waits: a streamed voice whose next samples are not
    /// decoded yet holds its position and is silent (not with `out` null: nothing is heard then).
    void Render(float* out, int frames);
    /// Blocks until every playing streamed voice has decoded what the next `frames` output frames
    /// read: a device whose clock may wait calls it before Render, so it never holds a voice.
    void AwaitDecoded(int frames) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;      // clip frames
        double blockStart = 0.0;    // position when the last block began
        double blockAdvance = 0.0;  // clip frames the last block moved it; 0 once anything reset it
        float volume = 1.0f;
        VoiceState state = VoiceState::Stopped;
        bool loop = false;
        bool used = false;
        bool startPending = false;  // played from stopped, nothing of it mixed yet
    };

    Voice& At(VoiceId id);
    const Voice& At(VoiceId id) const;
    // The last block no longer describes the voice: Position reports it as it stands.
    static void ForgetBlock(Voice& v) {
        v.blockStart = v.position;
        v.blockAdvance = 0.0;
    }
    void Mix(const Voice& v, float* out, int frames) const;
    void Advance(Voice& v, int frames) const;
    int Playable(const Voice& v, const ClipStream& stream, int frames) const;

    int frequency_;
    int channels_;
    std::vector<Voice> voices_;
    std::vector<VoiceId> free_;  // removed slots, reused by Add
    std::int64_t framesRendered_ = 0;
    std::vector<VoiceStart> starts_;  // reserved by RecordStarts: Render appends without allocating
    std::size_t startCapacity_ = 0;
    int droppedStarts_ = 0;
};

}  // namespace engine

#pragma once
// AudioClip: a sound, immutable once made, shared by every source that plays it. Samples are in
// [-1, 1], interleaved by channel.
// Most clips are decoded whole into memory as floats (data()). A clip made by DecodeOnDemand is
// streamed: it knows its format and length from the file's headers at once, and a worker thread
// decodes it into 16-bit samples (ClipStream) from when it is first prepared, ahead of where it
// plays, each part once for the clip's life: a level opens at once whatever the song's length.
// A clip at another rate than the output's is resampled once (on load, or as it decodes) by the
// factories that take an output rate.
// AudioError: what the decoders and FromPcm throw; the message names the clip.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ClipStream;

/// The rate the engine's audio devices play at, Hz: what songs are rendered at and clips are
/// resampled to.
inline constexpr int kOutputFrequency = 48000;

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    /// The largest audio file read, far above every shipped song (a few MB): a bigger file, a
    /// folder or an endless device is refused before it fills memory.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    /// A clip of samples the caller made (rendered music, a generated tone). `interleaved` holds
    /// `channels` samples per frame; throws AudioError on zero channels or rate, or a partial frame.
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                                    int frequency);
    /// Decodes an OGG Vorbis or RIFF/WAVE file held in memory; throws AudioError on anything else.
    static std::shared_ptr<const AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes);
    /// An OGG Vorbis file checked (page checksums, headers) now and streamed: decoded as it plays,
    /// at `frequency` (resampled once as it decodes when the file's rate differs; 0 keeps the
    /// file's). A WAV file or a Vorbis stream that does not state its length is decoded now, as by
    /// Decode, and resampled. Samples that fail to decode later play as silence, with an error line.
    static std::shared_ptr<const AudioClip> DecodeOnDemand(std::string name, std::vector<std::uint8_t> bytes,
                                                           int frequency = kOutputFrequency);
    /// Reads (up to kMaxFileBytes) and decodes a file; the clip is named after the file's stem.
    /// With a `frequency` above 0 it is resampled to that rate if its own differs.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path, int frequency = 0);
    /// This clip at `frequency` Hz, resampled through a proper filter; this clip itself when it is
    /// at that rate already. A streamed clip is decoded whole first.
    static std::shared_ptr<const AudioClip> Resampled(std::shared_ptr<const AudioClip> clip, int frequency);

    /// Only the factories make clips.
    class Key {
        friend class AudioClip;
        Key() = default;
    };
    AudioClip(Key, std::string name, std::vector<float> interleaved, int channels, int frequency);
    AudioClip(Key, std::string name, std::unique_ptr<ClipStream> stream, int channels, int frequency, int frames);
    ~AudioClip();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    /// Sample rate, Hz.
    int frequency() const { return frequency_; }
    /// Frames: samples per channel.
    int samples() const { return frames_; }
    /// Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return static_cast<double>(frames_) / frequency_; }
    /// Every sample of a clip held in memory, interleaved: frame f, channel c is
    /// data()[f * channels() + c]. A streamed clip has none: throws std::logic_error (see ReadFrames).
    std::span<const float> data() const;
    /// Starts a streamed clip's decoding on its worker and returns at once (a no-op for others).
    void Prepare() const;
    /// True once every sample is in memory.
    bool decoded() const;
    /// True for a clip decoded as it plays (DecodeOnDemand of an Ogg Vorbis file).
    bool streamed() const { return stream_ != nullptr; }
    /// The samples of a streamed clip; null for others.
    const ClipStream* stream() const { return stream_.get(); }
    /// Copies frames from `firstFrame` on into `out` (interleaved, whole frames; frames past the
    /// end are 0), waiting for a streamed clip to decode them. Off the audio thread only.
    void ReadFrames(std::int64_t firstFrame, std::span<float> out) const;

private:
    std::string name_;
    std::vector<float> samples_;          // a clip held in memory
    std::unique_ptr<ClipStream> stream_;  // a streamed clip
    int channels_;
    int frequency_;
    int frames_;
};

}  // namespace engine

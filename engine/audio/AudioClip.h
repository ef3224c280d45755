#pragma once
// AudioClip: a sound decoded whole into memory, immutable once made, shared by every source that
// plays it. Samples are floats in [-1, 1], interleaved by channel.
// A clip made by DecodeOnDemand knows its format and length from the file's headers at once and
// decodes its samples the first time they are asked for (Prepare, data()), exactly once, on any
// thread: songs load in a moment and decode when a level puts them on a source.
// AudioError: what the decoders and FromPcm throw; the message names the clip.

#include <cstdint>
#include <filesystem>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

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
    /// An OGG Vorbis file checked (page checksums, headers) now and decoded on first use; a WAV file
    /// or a Vorbis stream that does not state its length is decoded now, as by Decode. Samples that
    /// fail to decode later play as silence, with an error line.
    static std::shared_ptr<const AudioClip> DecodeOnDemand(std::string name, std::vector<std::uint8_t> bytes);
    /// Reads (up to kMaxFileBytes) and decodes a file; the clip is named after the file's stem.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);

    /// Only the factories make clips.
    class Key {
        friend class AudioClip;
        Key() = default;
    };
    AudioClip(Key, std::string name, std::vector<float> interleaved, int channels, int frequency);
    AudioClip(Key, std::string name, std::vector<std::uint8_t> encoded, int channels, int frequency, int frames);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    /// Sample rate, Hz.
    int frequency() const { return frequency_; }
    /// Frames: samples per channel.
    int samples() const { return frames_; }
    /// Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return static_cast<double>(frames_) / frequency_; }
    /// Every sample, interleaved: frame f, channel c is data()[f * channels() + c].
    /// Decodes first, for a clip made by DecodeOnDemand.
    std::span<const float> data() const {
        Prepare();
        return samples_;
    }
    /// Decodes now if the clip has not been yet (a no-op for clips decoded when made).
    void Prepare() const;
    /// True once the samples are in memory.
    bool decoded() const { return encoded_.empty() || decodedFlag_.load(std::memory_order_acquire); }

private:
    void DecodeDeferred() const;

    std::string name_;
    mutable std::vector<float> samples_;  // filled once, under decodeOnce_, for a deferred clip
    std::vector<std::uint8_t> encoded_;   // the file of a deferred clip; empty otherwise
    mutable std::once_flag decodeOnce_;
    mutable std::atomic<bool> decodedFlag_{false};
    int channels_;
    int frequency_;
    int frames_;
};

}  // namespace engine

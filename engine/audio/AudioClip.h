#pragma once
// AudioClip: a sound decoded whole into memory, immutable once made, shared by every source that
// plays it. Samples are floats in [-1, 1], interleaved by channel.
// AudioError: what the decoders and FromPcm throw; the message names the clip.

#include <cstdint>
#include <filesystem>
#include <memory>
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
    /// A clip of samples the caller made (rendered music, a generated tone). `interleaved` holds
    /// `channels` samples per frame; throws AudioError on zero channels or rate, or a partial frame.
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                                    int frequency);
    /// Decodes an OGG Vorbis or RIFF/WAVE file held in memory; throws AudioError on anything else.
    static std::shared_ptr<const AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes);
    /// Reads and decodes a file; the clip is named after the file's stem.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);

    /// Only the factories make clips.
    class Key {
        friend class AudioClip;
        Key() = default;
    };
    AudioClip(Key, std::string name, std::vector<float> interleaved, int channels, int frequency);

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
    std::span<const float> data() const { return samples_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int frequency_;
    int frames_;
};

}  // namespace engine

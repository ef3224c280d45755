#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoders.h"
#include "engine/core/Log.h"
#include "engine/io/FileBytes.h"

#include <cstring>
#include <limits>
#include <utility>

namespace engine {

namespace audio_detail {
std::string ClipError(std::string_view clipName, std::string_view why) {
    std::string message = "audio clip '";
    message += clipName;
    message += "': ";
    message += why;
    return message;
}
}  // namespace audio_detail

using audio_detail::ClipError;

AudioClip::AudioClip(Key, std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples_.size() / static_cast<std::size_t>(channels))) {}

AudioClip::AudioClip(Key, std::string name, std::vector<std::uint8_t> encoded, int channels, int frequency, int frames)
    : name_(std::move(name)), encoded_(std::move(encoded)), channels_(channels), frequency_(frequency), frames_(frames) {}

void AudioClip::Prepare() const {
    if (encoded_.empty()) return;
    std::call_once(decodeOnce_, [this] { DecodeDeferred(); });
}

void AudioClip::DecodeDeferred() const {
    const auto wanted = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
    try {
        samples_ = audio_detail::DecodeVorbis(name_, encoded_).samples;
    } catch (const AudioError& e) {
        Log::Error(std::string(e.what()) + "; it plays as silence");
        samples_.clear();
    }
    // The headers promised this length; sources and the mixer rely on it.
    samples_.resize(wanted, 0.0f);
    decodedFlag_.store(true, std::memory_order_release);
}

std::shared_ptr<const AudioClip> AudioClip::DecodeOnDemand(std::string name, std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return Decode(std::move(name), bytes);
    const audio_detail::VorbisInfo info = audio_detail::ProbeVorbis(name, bytes);
    if (info.frames == 0 || info.frames > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Decode(std::move(name), bytes);
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::move(bytes), info.channels, info.frequency,
                                             static_cast<int>(info.frames));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, std::vector<float> interleaved, int channels,
                                                    int frequency) {
    if (channels <= 0) throw AudioError(ClipError(name, "needs at least one channel"));
    if (frequency <= 0) throw AudioError(ClipError(name, "needs a sample rate above 0 Hz"));
    const auto perFrame = static_cast<std::size_t>(channels);
    if (interleaved.size() % perFrame != 0)
        throw AudioError(ClipError(name, std::to_string(interleaved.size()) + " samples do not make whole frames of " +
                                             std::to_string(channels) + " channels"));
    if (interleaved.size() / perFrame > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw AudioError(ClipError(name, "has too many frames"));
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::move(interleaved), channels, frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes) {
    auto starts = [&](std::size_t at, const char* tag) {
        return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
    };
    audio_detail::DecodedPcm pcm;
    if (bytes.empty())
        throw AudioError(ClipError(name, "the file is empty"));
    else if (starts(0, "OggS"))
        pcm = audio_detail::DecodeVorbis(name, bytes);
    else if (starts(0, "RIFF"))
        pcm = audio_detail::DecodeWav(name, bytes);
    else if (starts(0, "RIFX"))
        throw AudioError(ClipError(name, "big-endian WAV (RIFX) is not supported"));
    else
        throw AudioError(ClipError(name, "not an OGG Vorbis or WAV file"));
    return FromPcm(std::move(name), std::move(pcm.samples), pcm.channels, pcm.frequency);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    std::string bytes;
    try {
        bytes = ReadFileBytes(path, kMaxFileBytes);
    } catch (const FileReadError& e) {
        throw AudioError(ClipError(name, path.string() + ": " + e.what()));
    }
    return Decode(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine

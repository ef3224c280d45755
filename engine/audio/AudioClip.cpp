/*
 * Makes immutable clips from encoded bytes or ready samples. A clip either holds all its float
 * samples or owns a ClipStream that decodes 16-bit samples as it plays, and whether stream_ is set
 * decides which. ReadFrames hides that difference from its callers, while data() serves only the
 * first kind. Whole clips are built through FromPcm, which checks the shape of the samples;
 * DecodeOnDemand makes streamed ones and falls back to a full decode where it cannot.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoders.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/Resampler.h"
#include "engine/core/Log.h"
#include "engine/io/FileBytes.h"

#include <algorithm>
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

// Divides by channels, so it relies on FromPcm having refused zero channels and frame counts
// beyond int. The count comes from samples_ because the parameter has been moved from, so samples_
// must be declared before frames_ in the class.
AudioClip::AudioClip(Key, std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples_.size() / static_cast<std::size_t>(channels))) {}

// The frame count is given, not measured: it is at the output rate and known before anything is
// decoded. samples_ stays empty.
AudioClip::AudioClip(Key, std::string name, std::unique_ptr<ClipStream> stream, int channels, int frequency,
                     int frames)
    : name_(std::move(name)), stream_(std::move(stream)), channels_(channels), frequency_(frequency), frames_(frames) {}

// Deleting the ClipStream needs its full type, which this file includes.
AudioClip::~AudioClip() = default;

std::span<const float> AudioClip::data() const {
    if (stream_) throw std::logic_error("audio clip '" + name_ + "' is decoded as it plays: it has no float samples");
    return samples_;
}

void AudioClip::Prepare() const {
    if (stream_) stream_->Start();
}

bool AudioClip::decoded() const { return !stream_ || stream_->complete(); }

// Fills all of `out`, with silence wherever the range lies outside the clip. For a clip of 100
// frames, asking for 10 from frame 95 copies 95 to 99 and leaves 5 silent; asking for 10 from
// frame -3 leaves 3 silent, then copies 0 to 6.
void AudioClip::ReadFrames(std::int64_t firstFrame, std::span<float> out) const {
    const auto channels = static_cast<std::size_t>(channels_);
    const auto frames = static_cast<std::int64_t>(out.size() / channels);
    std::fill(out.begin(), out.end(), 0.0f);
    const std::int64_t from = std::clamp<std::int64_t>(firstFrame, 0, frames_);
    const std::int64_t to = std::clamp<std::int64_t>(firstFrame + frames, 0, frames_);
    if (to <= from) return;
    float* at = out.data() + static_cast<std::size_t>(from - firstFrame) * channels;
    const std::size_t count = static_cast<std::size_t>(to - from) * channels;
    const std::size_t first = static_cast<std::size_t>(from) * channels;
    if (!stream_) {
        std::copy_n(samples_.data() + first, count, at);
        return;
    }
    // Must come before the samples are read, as the worker thread may not have reached these
    // frames yet.
    stream_->WaitFor(from, to - from);
    const std::int16_t* samples = stream_->samples() + first;
    for (std::size_t i = 0; i < count; ++i) at[i] = static_cast<float>(samples[i]) * ClipStream::kScale;
}

std::shared_ptr<const AudioClip> AudioClip::DecodeOnDemand(std::string name, std::vector<std::uint8_t> bytes,
                                                           int frequency) {
    // Only Ogg data can be streamed. Anything else, including input too short to tell, goes to
    // Decode, which handles WAV and reports what it cannot read.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return Resampled(Decode(std::move(name), bytes), frequency);
    const audio_detail::VorbisInfo info = audio_detail::ProbeVorbis(name, bytes);
    // A stream needs its length up front as an int, so a count of zero or one too large is left to
    // the full decode.
    if (info.frames == 0 || info.frames > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Resampled(Decode(std::move(name), bytes), frequency);
    // A frequency of 0 or less keeps the file's own rate.
    const int rate = frequency > 0 ? frequency : info.frequency;
    // The limits apply to the length after resampling: 48000 frames at 48000 Hz become about 44100
    // at 44100 Hz. Dividing the sample limit by the channels avoids a product that could overflow.
    const std::size_t frames = Resampler::OutputFrames(info.frames, info.frequency, rate);
    if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        frames > audio_detail::kMaxDecodedSamples / static_cast<std::size_t>(info.channels))
        throw AudioError(ClipError(name, std::string("is too long to load at ") + std::to_string(rate) + " Hz"));
    auto stream = std::make_unique<ClipStream>(name, std::move(bytes), info.channels, info.frequency,
                                               static_cast<std::int64_t>(info.frames), rate,
                                               static_cast<std::int64_t>(frames));
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::move(stream), info.channels, rate,
                                             static_cast<int>(frames));
}

// Hands back the same clip, without copying, when it is null, already at the rate, or the rate
// asked for is not above 0.
std::shared_ptr<const AudioClip> AudioClip::Resampled(std::shared_ptr<const AudioClip> clip, int frequency) {
    if (!clip || frequency <= 0 || clip->frequency() == frequency) return clip;
    std::vector<float> samples;
    // A streamed clip has no float samples to lend, so all of it is read into `samples`, which
    // waits for the decoding. `source` then points into that vector, so it must live until
    // Resample returns.
    if (clip->streamed()) {
        samples.resize(static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels()));
        clip->ReadFrames(0, samples);
    }
    const std::span<const float> source = clip->streamed() ? std::span<const float>(samples) : clip->data();
    return FromPcm(clip->name(), Resampler::Resample(source, clip->channels(), clip->frequency(), frequency),
                   clip->channels(), frequency);
}

// Channels are checked first because the next checks divide by them. 7 samples for 2 channels are
// refused, as they would leave half a frame.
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

// Chooses the decoder by the first four bytes, not by the file name. The tag test checks the
// length first, so a file of 1 to 3 bytes ends in the last error instead of being read past its
// end.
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

// The clip is named after the file without folder or extension: "music/theme.ogg" gives "theme".
// It is decoded whole here, even when it is Ogg; streaming is left to DecodeOnDemand.
std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path, int frequency) {
    const std::string name = path.stem().string();
    std::string bytes;
    try {
        bytes = ReadFileBytes(path, kMaxFileBytes);
    } catch (const FileReadError& e) {
        throw AudioError(ClipError(name, path.string() + ": " + e.what()));
    }
    return Resampled(Decode(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
                     frequency);
}

}  // namespace engine

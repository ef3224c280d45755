#pragma once
// The file decoders behind AudioClip::Decode. Each checks every size it reads against the bytes it
// was given and throws AudioError naming the clip on anything it cannot read.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio_detail {

struct DecodedPcm {
    std::vector<float> samples;  // interleaved
    int channels = 0;
    int frequency = 0;  // Hz
};

/// Most samples a decoder will produce (660 MiB of floats): a small compressed file must not be
/// able to ask for unbounded memory.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{30} * 60 * 48000 * 2;
inline constexpr const char* kMaxDecodedDescription = "a clip may hold (30 minutes of 48 kHz stereo)";

/// RIFF/WAVE: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, any channel
/// count, plain or WAVE_FORMAT_EXTENSIBLE; chunks in any order, unknown chunks skipped.
DecodedPcm DecodeWav(std::string_view clipName, std::span<const std::uint8_t> bytes);

/// Ogg Vorbis through libvorbisfile. Every Ogg page is checked first (CheckOggPages), so a damaged
/// file is refused rather than played with a piece missing. A chained file's links must share one
/// format; samples that are not finite numbers are refused.
DecodedPcm DecodeVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes);

/// What an Ogg Vorbis file's headers say, without decoding it. `frames` is 0 when the stream does
/// not state its length.
struct VorbisInfo {
    int channels = 0;
    int frequency = 0;
    std::size_t frames = 0;
};
/// Checks every page and reads the headers; throws AudioError as DecodeVorbis does, also when the
/// stated length is more than kMaxDecodedSamples.
VorbisInfo ProbeVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes);

/// Reads an Ogg Vorbis file a piece at a time, for a clip decoded as it plays. The file must have
/// been checked by ProbeVorbis already (its pages are not checked again); `bytes` must outlive it.
struct VorbisStream;
class VorbisReader {
public:
    VorbisReader(std::string_view clipName, std::span<const std::uint8_t> bytes);
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    int channels() const;
    int frequency() const;
    /// Decodes up to `maxFrames` frames into `out` (interleaved); fewer only at the end of the stream.
    /// Throws AudioError on a damaged stream or samples that are not numbers.
    std::size_t Read(float* out, std::size_t maxFrames);
    /// The next Read starts at `frame`, exactly (libvorbisfile decodes the overlap before it).
    void Seek(std::size_t frame);

private:
    std::string name_;
    std::unique_ptr<VorbisStream> stream_;
};

/// "audio clip 'name': why"
std::string ClipError(std::string_view clipName, std::string_view why);

}  // namespace engine::audio_detail

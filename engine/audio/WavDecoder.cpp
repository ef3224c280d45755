// RIFF/WAVE reader. The layout, all little-endian:
//   "RIFF" <size> "WAVE", then chunks: <id:4> <size:4> <size bytes> [pad byte when size is odd]
//   "fmt ": format tag, channels, sample rate, byte rate, block align, bits per sample
//           [, extension size, valid bits, channel mask, sub-format GUID] for WAVE_FORMAT_EXTENSIBLE
//   "data": the frames, block-align bytes each
// Other chunks (LIST, fact, cue, junk ...) are skipped. Every size comes from the file, so each is
// checked against the bytes that are really there before anything is read.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace engine::audio_detail {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE is the plain format tag followed by these bytes.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

bool IsId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

std::string ChunkName(const std::uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(p[i]);
        name += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

enum class SampleKind { Int, Float };

// One sample to [-1, 1]: unsigned 8-bit, signed 16/24/32-bit, float 32/64.
float ReadSample(const std::uint8_t* p, SampleKind kind, int bytes) {
    if (kind == SampleKind::Float)
        return bytes == 4 ? std::bit_cast<float>(U32(p)) : static_cast<float>(std::bit_cast<double>(U64(p)));
    switch (bytes) {
        case 1: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 2: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 3: {
            const auto raw = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            return static_cast<float>((raw ^ 0x800000) - 0x800000) / 8388608.0f;  // sign-extended
        }
        default: return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
    }
}

}  // namespace

DecodedPcm DecodeWav(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    auto fail = [&](const std::string& why) { return AudioError(ClipError(clipName, "WAV " + why)); };

    if (bytes.size() < 12) throw fail("header is truncated");
    const std::uint8_t* file = bytes.data();
    if (!IsId(file, "RIFF") || !IsId(file + 8, "WAVE")) throw fail("is not a RIFF/WAVE file");
    // Writers that stream often leave the RIFF size wrong; the chunks are bounded by the file instead
    // when it claims more, and trailing bytes beyond a smaller RIFF size are ignored. A size too small
    // to hold even "WAVE" (0, left unset) cannot be right: the file's own size bounds the chunks then.
    const std::uint32_t riffSize = U32(file + 4);
    const std::size_t end = riffSize < 4 ? bytes.size() : std::min<std::uint64_t>(std::uint64_t{riffSize} + 8, bytes.size());

    std::optional<std::span<const std::uint8_t>> fmt, data;
    std::size_t at = 12;
    while (end - at >= 8) {
        const std::uint8_t* header = file + at;
        const std::uint32_t size = U32(header + 4);
        at += 8;
        if (size > end - at)
            throw fail("chunk '" + ChunkName(header) + "' (" + std::to_string(size) +
                       " bytes) is larger than the file (" + std::to_string(end - at) + " bytes left)");
        const std::span<const std::uint8_t> body(file + at, size);
        if (IsId(header, "fmt ") && !fmt) fmt = body;
        if (IsId(header, "data") && !data) data = body;
        at += size;
        if (size % 2 != 0 && at < end) ++at;  // the pad byte; a file that ends without it is accepted
    }
    if (!fmt) throw fail("has no 'fmt ' chunk");
    if (!data) throw fail("has no 'data' chunk");

    if (fmt->size() < 16) throw fail("'fmt ' chunk is truncated (" + std::to_string(fmt->size()) + " bytes)");
    const std::uint8_t* f = fmt->data();
    std::uint16_t tag = U16(f);
    const std::uint16_t channels = U16(f + 2);
    const std::uint32_t rate = U32(f + 4);
    const std::uint16_t blockAlign = U16(f + 12);
    const std::uint16_t bits = U16(f + 14);
    if (tag == kFormatExtensible) {
        if (fmt->size() < 40 || U16(f + 16) < 22) throw fail("extensible 'fmt ' chunk is truncated");
        const std::uint16_t validBits = U16(f + 18);
        if (validBits > bits)
            throw fail("has " + std::to_string(validBits) + " valid bits in a " + std::to_string(bits) + "-bit sample");
        if (std::memcmp(f + 26, kGuidTail, sizeof kGuidTail) != 0)
            throw fail("has an unsupported WAVE_FORMAT_EXTENSIBLE sub-format");
        tag = U16(f + 24);
        if (tag != kFormatPcm && tag != kFormatFloat)
            throw fail("has an unsupported WAVE_FORMAT_EXTENSIBLE sub-format " + std::to_string(tag));
    }

    SampleKind kind;
    if (tag == kFormatPcm) {
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            throw fail("has unsupported " + std::to_string(bits) + "-bit integer samples");
        kind = SampleKind::Int;
    } else if (tag == kFormatFloat) {
        if (bits != 32 && bits != 64) throw fail("has unsupported " + std::to_string(bits) + "-bit float samples");
        kind = SampleKind::Float;
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(tag));
        throw fail(std::string("has unsupported format tag ") + hex + " (only integer PCM and IEEE float are read)");
    }
    if (channels == 0) throw fail("has 0 channels");
    if (rate == 0) throw fail("has a sample rate of 0 Hz");
    if (rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) throw fail("has an impossible sample rate");
    const int sampleBytes = bits / 8;
    if (blockAlign != std::uint32_t{channels} * static_cast<std::uint32_t>(sampleBytes))
        throw fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                   " channels of " + std::to_string(bits) + " bits");

    // A partial frame at the end of the data is dropped.
    const std::size_t frames = data->size() / blockAlign;
    const std::size_t count = frames * channels;  // at most data->size(): no overflow
    if (count > kMaxDecodedSamples) throw fail("is too long to load");
    DecodedPcm pcm;
    pcm.channels = channels;
    pcm.frequency = static_cast<int>(rate);
    pcm.samples.resize(count);
    const std::uint8_t* p = data->data();
    for (std::size_t i = 0; i < count; ++i, p += sampleBytes) {
        pcm.samples[i] = ReadSample(p, kind, sampleBytes);
        // Only a float file can hold one: a NaN, an infinity, or a double beyond a float's range.
        if (!std::isfinite(pcm.samples[i]))
            throw fail("sample " + std::to_string(i) + " is not a finite number (the data is damaged)");
    }
    return pcm;
}

}  // namespace engine::audio_detail

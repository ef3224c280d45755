// Ogg Vorbis through stb_vorbis (Debian builds its implementation into libstb, so only the
// declarations are included here).
//
// stb_vorbis does not check Ogg page checksums and decodes a damaged packet as best it can, so the
// pages are walked and checked first:
//   - each page: "OggS", version 0, 27 header bytes, a segment table, a body the table sizes
//   - the CRC-32 (polynomial 0x04C11DB7, no reflection) of the page with its checksum field zeroed
//     must match the stored one; a page cut short by the end of the file is an error too
//
// The decoder works inside one arena we hand it rather than the heap: some of stb_vorbis's error
// paths in setup-header parsing return without freeing what they allocated, so a damaged file
// would leak on every load. An arena goes away whole with the stream.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace engine::audio_detail {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t PageCrc(const std::uint8_t* page, std::size_t length) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];  // the checksum field counts as zero
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

void CheckPages(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    auto fail = [&](std::size_t page, const std::string& why) {
        return AudioError(ClipError(clipName, "Ogg page " + std::to_string(page) + " " + why));
    };
    std::size_t at = 0;
    for (std::size_t page = 0; at < bytes.size(); ++page) {
        const std::uint8_t* p = bytes.data() + at;
        const std::size_t left = bytes.size() - at;
        if (left < 27) throw fail(page, "is truncated");
        if (std::memcmp(p, "OggS", 4) != 0) throw fail(page, "does not start with 'OggS' (the stream is damaged)");
        if (p[4] != 0) throw fail(page, "has unsupported Ogg version " + std::to_string(p[4]));
        const std::size_t segments = p[26];
        if (left < 27 + segments) throw fail(page, "is truncated");
        std::size_t length = 27 + segments;
        for (std::size_t s = 0; s < segments; ++s) length += p[27 + s];
        if (left < length) throw fail(page, "is truncated");
        std::uint32_t stored = 0;  // little-endian at byte 22
        for (int i = 3; i >= 0; --i) stored = (stored << 8) | p[22 + i];
        if (PageCrc(p, length) != stored) throw fail(page, "is damaged (checksum mismatch)");
        at += length;
    }
}

const char* VorbisErrorText(int error) {
    switch (error) {
        case VORBIS_need_more_data:
        case VORBIS_unexpected_eof: return "the stream ends too early";
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_feature_not_supported: return "uses a feature stb_vorbis does not support (floor 0)";
        case VORBIS_too_many_channels: return "too many channels";
        case VORBIS_invalid_setup: return "invalid setup header";
        case VORBIS_invalid_stream: return "invalid stream";
        case VORBIS_missing_capture_pattern: return "missing Ogg capture pattern";
        case VORBIS_invalid_stream_structure_version: return "unsupported Ogg version";
        case VORBIS_continued_packet_flag_invalid: return "invalid continued-packet flag";
        case VORBIS_incorrect_stream_serial_number: return "wrong stream serial number";
        case VORBIS_invalid_first_page: return "invalid first page (not Vorbis?)";
        case VORBIS_bad_packet_type: return "bad packet type";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        default: return "cannot be decoded";
    }
}

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// The decoder and the arena it lives in; the arena is released after the decoder is closed.
struct VorbisStream {
    std::unique_ptr<char[]> arena;
    std::unique_ptr<stb_vorbis, VorbisCloser> decoder;
    stb_vorbis* get() const { return decoder.get(); }
};

// The arena starts at a size that holds an ordinary stereo stream's setup and decode buffers and
// doubles while the decoder says it is too small, up to a bound no real clip comes near.
constexpr int kFirstArenaBytes = 256 * 1024;
constexpr int kMaxArenaBytes = 64 * 1024 * 1024;

// Checks every page, opens the stream and checks its format; the stream and its info.
std::pair<VorbisStream, stb_vorbis_info> OpenVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    auto fail = [&](const std::string& why) { return AudioError(ClipError(clipName, "Ogg Vorbis " + why)); };
    CheckPages(clipName, bytes);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw fail("file is too large");
    VorbisStream vorbis;
    int error = 0;
    for (int arenaBytes = kFirstArenaBytes;; arenaBytes *= 2) {
        vorbis.arena = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(arenaBytes));
        const stb_vorbis_alloc alloc{vorbis.arena.get(), arenaBytes};
        vorbis.decoder.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
        if (vorbis.decoder || error != VORBIS_outofmem) break;
        if (arenaBytes >= kMaxArenaBytes) throw fail("stream needs more decoder memory than any clip should");
    }
    if (!vorbis.decoder) throw fail(std::string("stream cannot be opened: ") + VorbisErrorText(error));
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels <= 0) throw fail("stream has no channels");
    if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(INT_MAX))
        throw fail("stream has an impossible sample rate");
    return {std::move(vorbis), info};
}

}  // namespace

VorbisInfo ProbeVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    const auto [vorbis, info] = OpenVorbis(clipName, bytes);
    VorbisInfo result;
    result.channels = info.channels;
    result.frequency = static_cast<int>(info.sample_rate);
    result.frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (result.frames * static_cast<std::size_t>(info.channels) > kMaxDecodedSamples)
        throw AudioError(ClipError(clipName, "Ogg Vorbis stream is too long to load"));
    return result;
}

DecodedPcm DecodeVorbis(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    auto fail = [&](const std::string& why) { return AudioError(ClipError(clipName, "Ogg Vorbis " + why)); };
    const auto [vorbis, info] = OpenVorbis(clipName, bytes);

    DecodedPcm pcm;
    pcm.channels = info.channels;
    pcm.frequency = static_cast<int>(info.sample_rate);
    const auto channels = static_cast<std::size_t>(info.channels);
    // The length comes from the last page's granule position, which the file states: trusted only
    // as far as a modest first reservation; a longer stream grows the buffer as it decodes.
    const std::size_t expected = std::size_t{stb_vorbis_stream_length_in_samples(vorbis.get())} * channels;
    pcm.samples.reserve(std::min(expected, std::size_t{1} << 23));
    // Decoded straight into the clip's buffer, a block of frames at a time.
    constexpr std::size_t kBlockFrames = 4096;
    for (;;) {
        const std::size_t have = pcm.samples.size();
        if (have > kMaxDecodedSamples) throw fail("stream is too long to load");
        pcm.samples.resize(have + kBlockFrames * channels);
        const int frames = stb_vorbis_get_samples_float_interleaved(
            vorbis.get(), info.channels, pcm.samples.data() + have, static_cast<int>(kBlockFrames * channels));
        pcm.samples.resize(have + static_cast<std::size_t>(std::max(frames, 0)) * channels);
        if (frames <= 0) break;
    }
    pcm.samples.shrink_to_fit();
    return pcm;
}

}  // namespace engine::audio_detail

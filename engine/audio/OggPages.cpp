// An Ogg page: "OggS", version 0, header type (1 continued, 2 first page of a stream, 4 last),
// granule position (8 bytes), stream serial number (4), page sequence number (4), CRC-32 (4),
// segment count, the segment table, then the body the table sizes. All little-endian.
// The CRC-32 (polynomial 0x04C11DB7, no reflection) covers the page with its checksum field zeroed.
// A Vorbis identification header: 1, "vorbis", version (4), channels (1), sample rate (4), ...

#include "engine/audio/OggPages.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoders.h"

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

namespace engine::audio_detail {
namespace {

// Four tables: the CRC of a byte followed by 0 to 3 zero bytes, so four bytes go in one step (a
// long song's pages are all checked when it loads, and a byte at a time was most of that).
using CrcTables = std::array<std::array<std::uint32_t, 256>, 4>;
constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        tables[0][i] = r;
    }
    for (std::size_t k = 1; k < 4; ++k)
        for (std::uint32_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    return tables;
}
constexpr CrcTables kCrc = MakeCrcTables();

std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* data, std::size_t length) {
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        crc ^= std::uint32_t{data[i]} << 24 | std::uint32_t{data[i + 1]} << 16 | std::uint32_t{data[i + 2]} << 8 |
               std::uint32_t{data[i + 3]};
        crc = kCrc[3][crc >> 24] ^ kCrc[2][(crc >> 16) & 0xFF] ^ kCrc[1][(crc >> 8) & 0xFF] ^ kCrc[0][crc & 0xFF];
    }
    for (; i < length; ++i) crc = (crc << 8) ^ kCrc[0][((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

std::uint32_t PageCrc(const std::uint8_t* page, std::size_t length) {
    // The checksum field (bytes 22 to 25) counts as zero; a page is never shorter than its header.
    static constexpr std::uint8_t kZeros[4] = {};
    std::uint32_t crc = Crc(0, page, 22);
    crc = Crc(crc, kZeros, 4);
    return Crc(crc, page + 26, length - 26);
}

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

constexpr std::uint8_t kFirstPage = 0x02;
constexpr std::size_t kIdentificationBytes = 30;

// "" when the first packet on a stream's first page is not a Vorbis identification header or is
// one the decoder can use; otherwise what is wrong with it.
std::string IdentificationProblem(const std::uint8_t* body, std::size_t firstSegment) {
    if (firstSegment < 7 || std::memcmp(body, "\x01vorbis", 7) != 0) return "";
    if (firstSegment < kIdentificationBytes) return "holds a Vorbis identification header that is too short";
    const std::uint32_t version = U32(body + 7);
    const unsigned channels = body[11];
    const std::uint32_t rate = U32(body + 12);
    if (version != 0) return "holds a Vorbis header of unsupported version " + std::to_string(version);
    if (channels == 0) return "holds a Vorbis header with 0 channels";
    if (rate == 0 || rate > static_cast<std::uint32_t>(INT_MAX))
        return "holds a Vorbis header with an impossible sample rate of " + std::to_string(rate) + " Hz";
    return "";
}

}  // namespace

void CheckOggPages(std::string_view clipName, std::span<const std::uint8_t> bytes) {
    auto fail = [&](std::size_t page, const std::string& why) {
        return AudioError(ClipError(clipName, "Ogg page " + std::to_string(page) + " " + why));
    };
    std::unordered_map<std::uint32_t, std::uint32_t> nextSequence;  // by stream serial number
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
        if (PageCrc(p, length) != U32(p + 22)) throw fail(page, "is damaged (checksum mismatch)");

        // The decoder would pass over a missing or repeated page as a gap in the sound.
        const std::uint32_t serial = U32(p + 14);
        const std::uint32_t sequence = U32(p + 18);
        const auto known = nextSequence.find(serial);
        if (!(p[5] & kFirstPage) && known != nextSequence.end() && known->second != sequence)
            throw fail(page, "is out of order (sequence number " + std::to_string(sequence) + ", " +
                                 std::to_string(known->second) + " expected: a page is missing or repeated)");
        nextSequence[serial] = sequence + 1;
        if ((p[5] & kFirstPage) && segments > 0) {
            const std::string problem = IdentificationProblem(p + 27 + segments, p[27]);
            if (!problem.empty()) throw fail(page, problem);
        }
        at += length;
    }
}

}  // namespace engine::audio_detail

#pragma once
// Builds RIFF/WAVE files byte by byte for the decoder tests, so each case shows exactly what is in
// the file: Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16)), Chunk("data", Le16s({0, 100}))}).

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace rr::test::wav {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put24(Bytes& out, std::uint32_t v) {
    Put16(out, v);
    out.push_back(static_cast<std::uint8_t>(v >> 16));
}
inline void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

inline Bytes Le16s(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) Put16(out, static_cast<std::uint32_t>(v));
    return out;
}
inline Bytes Le24s(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) Put24(out, static_cast<std::uint32_t>(v));
    return out;
}
inline Bytes Le32s(std::initializer_list<std::int64_t> values) {
    Bytes out;
    for (std::int64_t v : values) Put32(out, static_cast<std::uint32_t>(v));
    return out;
}
inline Bytes Floats(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put32(out, bits);
    }
    return out;
}
inline Bytes Doubles(std::initializer_list<double> values) {
    Bytes out;
    for (double v : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        Put32(out, static_cast<std::uint32_t>(bits));
        Put32(out, static_cast<std::uint32_t>(bits >> 32));
    }
    return out;
}

/// A plain 16-byte "fmt " body; block align from channels and bits unless given.
inline Bytes Fmt(int tag, int channels, std::uint32_t rate, int bits, int blockAlign = -1) {
    if (blockAlign < 0) blockAlign = channels * (bits / 8);
    Bytes out;
    Put16(out, static_cast<std::uint32_t>(tag));
    Put16(out, static_cast<std::uint32_t>(channels));
    Put32(out, rate);
    Put32(out, rate * static_cast<std::uint32_t>(blockAlign));
    Put16(out, static_cast<std::uint32_t>(blockAlign));
    Put16(out, static_cast<std::uint32_t>(bits));
    return out;
}

/// A 40-byte WAVE_FORMAT_EXTENSIBLE "fmt " body with the standard GUID for `subTag`.
inline Bytes FmtExtensible(int subTag, int channels, std::uint32_t rate, int bits, int validBits = -1) {
    Bytes out = Fmt(0xFFFE, channels, rate, bits);
    Put16(out, 22);
    Put16(out, static_cast<std::uint32_t>(validBits < 0 ? bits : validBits));
    Put32(out, channels == 1 ? 0x4u : 0x3u);  // front centre, or front left and right
    Put16(out, static_cast<std::uint32_t>(subTag));
    const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.insert(out.end(), tail, tail + 14);
    return out;
}

/// A chunk: id, size, body and the pad byte an odd size needs. `declaredSize` overrides the size field.
inline Bytes Chunk(const char* id, const Bytes& body, std::int64_t declaredSize = -1) {
    Bytes out(id, id + 4);
    Put32(out, static_cast<std::uint32_t>(declaredSize < 0 ? static_cast<std::int64_t>(body.size()) : declaredSize));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

/// "RIFF" <size> "WAVE" and the chunks; the size field is right unless `declaredSize` is given.
inline Bytes Riff(std::initializer_list<Bytes> chunks, std::int64_t declaredSize = -1) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out{'R', 'I', 'F', 'F'};
    Put32(out, static_cast<std::uint32_t>(declaredSize < 0 ? static_cast<std::int64_t>(body.size()) : declaredSize));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace rr::test::wav

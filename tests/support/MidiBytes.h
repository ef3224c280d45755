#pragma once
// MIDI files for tests, built byte by byte: a track body event by event, then the header and the
// track chunks around it. Nothing is checked, so tests can build broken files as easily as good ones.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace rr::test {

using Bytes = std::vector<std::uint8_t>;

/// A variable-length quantity, most significant group first.
inline Bytes VarLength(std::uint32_t value) {
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7) groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return groups;
}

/// A track body. Every event call takes the delta time first.
class MidiTrack {
public:
    /// Bytes as they stand (no delta time).
    MidiTrack& Raw(std::initializer_list<std::uint8_t> bytes) {
        body_.insert(body_.end(), bytes);
        return *this;
    }
    /// A delta time, then `bytes` (a status byte and data, or data alone for running status).
    MidiTrack& Event(std::uint32_t delta, const Bytes& bytes) {
        Append(VarLength(delta));
        Append(bytes);
        return *this;
    }
    MidiTrack& NoteOn(std::uint32_t delta, std::uint8_t key, std::uint8_t velocity = 100, std::uint8_t channel = 0) {
        return Event(delta, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
    }
    MidiTrack& NoteOff(std::uint32_t delta, std::uint8_t key, std::uint8_t velocity = 64, std::uint8_t channel = 0) {
        return Event(delta, {static_cast<std::uint8_t>(0x80 | channel), key, velocity});
    }
    /// FF type length data.
    MidiTrack& Meta(std::uint32_t delta, std::uint8_t type, const Bytes& data) {
        Event(delta, {0xFF, type});
        Append(VarLength(static_cast<std::uint32_t>(data.size())));
        Append(data);
        return *this;
    }
    MidiTrack& Text(std::uint32_t delta, std::uint8_t type, std::string_view text) {
        return Meta(delta, type, Bytes(text.begin(), text.end()));
    }
    MidiTrack& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
        return Meta(delta, 0x51, {static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                                  static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                                  static_cast<std::uint8_t>(microsecondsPerQuarter)});
    }
    MidiTrack& EndOfTrack(std::uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }

    const Bytes& body() const { return body_; }
    operator const Bytes&() const { return body_; }

private:
    void Append(const Bytes& bytes) { body_.insert(body_.end(), bytes.begin(), bytes.end()); }
    Bytes body_;
};

inline void AppendBig(Bytes& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// "MThd", header length 6, format, track count and division.
inline Bytes MidiHeader(std::uint16_t format, std::uint16_t trackCount, std::uint16_t division) {
    Bytes out{'M', 'T', 'h', 'd'};
    AppendBig(out, 6, 4);
    AppendBig(out, format, 2);
    AppendBig(out, trackCount, 2);
    AppendBig(out, division, 2);
    return out;
}

/// "MTrk", the body's length and the body.
inline Bytes TrackChunk(const Bytes& body) {
    Bytes out{'M', 'T', 'r', 'k'};
    AppendBig(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// A whole file: header (format 1 unless told) and one chunk per body.
inline Bytes MidiFile(const std::vector<Bytes>& bodies, std::uint16_t division = 480, std::uint16_t format = 1) {
    Bytes out = MidiHeader(format, static_cast<std::uint16_t>(bodies.size()), division);
    for (const Bytes& body : bodies) {
        const Bytes chunk = TrackChunk(body);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace rr::test

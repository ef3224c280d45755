#pragma once
// One event of a binary content track: a channel event (notes, controllers, ...), a meta event
// (tempo, texts, ...) or a system-exclusive event, with its tick times. 24 bytes, no heap: a file's
// events lie in one array (BinaryContentEventStore), and the data of meta events (texts, tempo
// bytes, ...) in one byte buffer beside it.
//
// What the parameter slots hold per kind (empty slots are std::monostate); the store works them
// out from the event and its data, see BinaryContentEventStore::Parameters:
// - note on / note off: [0] channel, [1] key, [2] velocity (bytes)
// - note aftertouch, channel aftertouch: [0] channel
// - controller: [0] channel, [1] controller, [2] value; program change: [0] channel, [1] program
// - pitch bend: [0] channel, [1] the bend from -1 to just under 1 (double)
// - text, notice text, track name: [0] text length (byte, the low 8 bits), [1] text (Text)
// - instrument name, lyric, marker, cue point: [0] text (Text)
// - channel prefix: [0] length (byte), [1] the channel byte
// - tempo: [0] microseconds per quarter note (uint32), [4] the length byte
// - SMPTE offset, time signature, key signature: [0] to [3] the first data bytes (at most four)
// - sequencer specific: [0] the data (ByteArray), [4] its length (uint32)
// - sequence number, end of track, other meta types, system exclusive: nothing
// Does not: own its texts; the slots' texts and byte arrays are views into the store.

#include "game/content/BinaryContentHelper.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace Veltrano {

/// A view of bytes that compares by content (std::span does not compare).
struct BinaryContentBytes {
    std::span<const std::uint8_t> bytes;

    friend bool operator==(const BinaryContentBytes& a, const BinaryContentBytes& b) {
        return std::ranges::equal(a.bytes, b.bytes);
    }
};

struct BinaryContentEvent {
    using Text = std::string_view;
    using ByteArray = BinaryContentBytes;
    using Parameter = std::variant<std::monostate, std::uint8_t, Text, std::uint32_t, double, ByteArray>;
    using ParameterSlots = std::array<Parameter, 5>;

    /// The text a slot holds, or nullptr.
    static const Text* TextOf(const Parameter& slot) { return std::get_if<Text>(&slot); }
    /// The byte array a slot holds, or nullptr.
    static const ByteArray* BytesOf(const Parameter& slot) { return std::get_if<ByteArray>(&slot); }

    /// Ticks since the previous event; of the same track after loading, of the combined order once
    /// the tracks have been combined.
    std::uint32_t sampleTime = 0;
    /// Ticks since the previous event of the same track.
    std::uint32_t deltaTime = 0;
    /// Ticks since the start of the track, this event's delta included.
    std::uint64_t deltaTimeFromStart = 0;
    // The kinds take a byte each: every value fits in five bits.
    BinaryContentHelper::MidiMetaEvent midiMetaEvent : 8 = BinaryContentHelper::MidiMetaEvent::None;
    BinaryContentHelper::MidiChannelEvent midiChannelEvent : 8 = BinaryContentHelper::MidiChannelEvent::None;
    std::uint8_t parameter1 = 0;
    std::uint8_t parameter2 = 0;
    std::uint8_t channel = 0;

    /// True for every event that is not a meta event (system-exclusive events included).
    bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }
};

static_assert(sizeof(BinaryContentEvent) == 24, "events are read by the million: keep them small");

}  // namespace Veltrano

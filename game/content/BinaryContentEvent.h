#pragma once
// One event of a binary content track: a channel event (notes, controllers, ...), a meta event
// (tempo, texts, ...) or a system-exclusive event, with its tick times.
//
// What `Parameters` holds per kind (empty slots are std::monostate):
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

#include "game/content/BinaryContentHelper.h"
#include "game/content/Boxed.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Veltrano {

struct BinaryContentEvent {
    /// Texts and byte arrays are boxed, so that a slot takes 16 bytes, not 40: most events hold bytes.
    using Text = Boxed<std::string>;
    using ByteArray = Boxed<std::vector<std::uint8_t>>;
    using Parameter = std::variant<std::monostate, std::uint8_t, Text, std::uint32_t, double, ByteArray>;

    /// The text a slot holds, or nullptr.
    static const std::string* TextOf(const Parameter& slot) {
        const Text* text = std::get_if<Text>(&slot);
        return text ? &**text : nullptr;
    }
    /// The byte array a slot holds, or nullptr.
    static const std::vector<std::uint8_t>* BytesOf(const Parameter& slot) {
        const ByteArray* bytes = std::get_if<ByteArray>(&slot);
        return bytes ? &**bytes : nullptr;
    }

    /// Ticks since the previous event; of the same track after loading, of the combined order once
    /// the tracks have been combined.
    std::uint32_t sampleTime = 0;
    /// Ticks since the previous event of the same track.
    std::uint32_t deltaTime = 0;
    /// Ticks since the start of the track, this event's delta included.
    std::uint64_t deltaTimeFromStart = 0;
    BinaryContentHelper::MidiMetaEvent midiMetaEvent = BinaryContentHelper::MidiMetaEvent::None;
    BinaryContentHelper::MidiChannelEvent midiChannelEvent = BinaryContentHelper::MidiChannelEvent::None;
    std::array<Parameter, 5> Parameters;
    std::uint8_t parameter1 = 0;
    std::uint8_t parameter2 = 0;
    std::uint8_t channel = 0;

    /// True for every event that is not a meta event (system-exclusive events included).
    bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }
};

}  // namespace Veltrano

#pragma once
// The header chunk of a binary content file: format and time division.

#include "game/content/BinaryContentHelper.h"

#include <cstdint>

namespace Veltrano {

struct BinaryContentHeader {
    /// The low 15 bits of the division word: ticks per quarter note, or for SMPTE timing the frame
    /// rate byte (without its sign bit) and the ticks per frame.
    std::int32_t deltaTicksPerQuarterNote = 0;
    BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
    /// FamesPerSecond when bit 15 of the division word is set.
    BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

    /// Stores `format` when it is 0, 1 or 2; any other value leaves the format unchanged.
    void setMidiFormat(std::int32_t format);
};

}  // namespace Veltrano
